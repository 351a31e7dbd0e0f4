// The window procedure the shell's windows share: the object a window was
// made for gets its messages from the first one on, and a handler that
// throws gets the default handling instead of unwinding into the system's
// frames (which would end the program). A web view's window tasks, which run
// from its window's messages, likewise.
#include <cstdio>
#include <stdexcept>

#include "../../../frelt/win32/webview2/view/window_tasks.hpp"
#include "../../../frelt/win32/win32_handles.hpp"

namespace {

constexpr UINT k_answer = WM_APP;
constexpr UINT k_throw = WM_APP + 1;

struct Owner {
    int created = 0;
    int answered = 0;

    LRESULT window_message(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_NCCREATE) {
            ++created;
        } else if (message == k_answer) {
            ++answered;
            return 7;
        } else if (message == k_throw) {
            throw std::runtime_error("a handler failed");
        }
        return DefWindowProcW(window, message, w, l);
    }
};

int failures = 0;

void check(bool holds, const char* what) {
    std::printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    failures += holds ? 0 : 1;
}

// Dispatches what is queued for this thread.
void pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        DispatchMessageW(&message);
    }
}

}  // namespace

int main() {
    using frelt::win32::owned_window_procedure;
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.lpfnWndProc = &owned_window_procedure<Owner>;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"owned-window-test";
    check(RegisterClassExW(&type) != 0, "the class registers");
    Owner owner;
    HWND window = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, type.hInstance, &owner);
    check(window != nullptr, "the window is made");
    check(owner.created == 1, "the object hears WM_NCCREATE");
    check(SendMessageW(window, k_answer, 0, 0) == 7, "the object answers its messages");
    check(SendMessageW(window, k_throw, 0, 0) == 0, "a handler that throws: default handling");
    check(SendMessageW(window, k_answer, 0, 0) == 7 && owner.answered == 2,
          "the window goes on after it");
    {
        frelt::win32::webview2::WindowTasks tasks(window);
        int ran = 0;
        tasks.post([] { throw std::runtime_error("a task failed"); });
        tasks.post([&ran] { ++ran; });
        pump();
        check(ran == 1, "a window task that throws: the next one runs");
    }
    DestroyWindow(window);
    return failures == 0 ? 0 : 1;
}
