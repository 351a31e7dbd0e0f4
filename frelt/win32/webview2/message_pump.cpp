#include "message_pump.hpp"

#include <vector>

namespace frelt::win32::webview2 {

namespace {

// Posted again as they came; an input message posted again still reaches its
// window, only later.
void post_again(const std::vector<MSG>& held) {
    for (const auto& message : held) {
        if (message.hwnd == nullptr) {
            PostThreadMessageW(GetCurrentThreadId(), message.message, message.wParam,
                               message.lParam);
        } else {
            PostMessageW(message.hwnd, message.message, message.wParam, message.lParam);
        }
    }
}

}  // namespace

bool pump_messages_until(const std::function<bool()>& done,
                         const std::function<bool(const MSG&)>& held_back) {
    std::vector<MSG> held;
    MSG message{};
    bool finished = true;
    while (!done()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            post_again(held);
            held.clear();
            PostQuitMessage(static_cast<int>(message.wParam));
            finished = false;
            break;
        }
        if (got == -1) {
            finished = false;
            break;
        }
        // Painting and timers are made up by the system while the queue is
        // empty and come again until handled: never held.
        const bool made_up = message.message == WM_PAINT || message.message == WM_TIMER;
        if (!made_up && held_back(message)) {
            held.push_back(message);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    post_again(held);
    return finished;
}

}  // namespace frelt::win32::webview2
