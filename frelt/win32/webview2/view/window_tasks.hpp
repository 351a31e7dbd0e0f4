#pragma once

#include <deque>
#include <functional>

#include "../../win32_handles.hpp"

namespace frelt::win32::webview2 {

// Work for the window's own message loop: a task posted from inside one of
// the runtime's events runs once that event has returned to the runtime, never
// inside it. Tasks still waiting when this goes are dropped.
class WindowTasks {
public:
    explicit WindowTasks(HWND window);
    WindowTasks(const WindowTasks&) = delete;
    WindowTasks& operator=(const WindowTasks&) = delete;
    ~WindowTasks();

    void post(std::function<void()> task);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR id, DWORD_PTR self);

    HWND m_window;
    UINT m_message;
    bool m_watching = false;
    std::deque<std::function<void()>> m_tasks;
};

}  // namespace frelt::win32::webview2
