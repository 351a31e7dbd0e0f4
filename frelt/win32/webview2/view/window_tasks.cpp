#include "window_tasks.hpp"

#include <utility>

namespace frelt::win32::webview2 {

namespace {

// The subclass's own id on the window.
constexpr UINT_PTR k_subclass_id = 0x66726c74;

}  // namespace

WindowTasks::WindowTasks(HWND window)
    : m_window(window), m_message(RegisterWindowMessageW(L"frelt-webview-task")) {
    m_watching = m_message != 0 && SetWindowSubclass(window, &WindowTasks::procedure, k_subclass_id,
                                                     reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

WindowTasks::~WindowTasks() {
    if (m_watching) {
        RemoveWindowSubclass(m_window, &WindowTasks::procedure, k_subclass_id);
    }
}

void WindowTasks::post(std::function<void()> task) {
    if (!m_watching) {
        return;
    }
    m_tasks.push_back(std::move(task));
    PostMessageW(m_window, m_message, 0, 0);
}

LRESULT CALLBACK WindowTasks::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR /*id*/, DWORD_PTR self) {
    auto& tasks = *reinterpret_cast<WindowTasks*>(self);  // NOLINT(performance-no-int-to-ptr)
    if (message == tasks.m_message) {
        if (!tasks.m_tasks.empty()) {
            auto task = std::move(tasks.m_tasks.front());
            tasks.m_tasks.pop_front();
            // May end this object: nothing of it is touched after. Nothing
            // may unwind into the system's frames either.
            try {
                task();
            } catch (...) {  // NOLINT(bugprone-empty-catch): the task is dropped
            }
        }
        return 0;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace frelt::win32::webview2
