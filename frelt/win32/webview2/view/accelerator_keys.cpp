#include "accelerator_keys.hpp"

namespace frelt::win32::webview2 {

namespace {

// A key-down is put to the window's accelerator table as the message the
// window would have had; one that chooses a menu item is kept from the page.
// Key-ups and every other key go on to the page.
void on_accelerator_key(const StatePtr& state, ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
    KeyEventKind kind{};
    UINT key = 0;
    INT lparam = 0;
    if (args == nullptr || !state->accelerator || FAILED(args->get_KeyEventKind(&kind)) ||
        FAILED(args->get_VirtualKey(&key)) || FAILED(args->get_KeyEventLParam(&lparam))) {
        return;
    }
    UINT message = 0;
    if (kind == KeyEventKind::key_down) {
        message = WM_KEYDOWN;
    } else if (kind == KeyEventKind::system_key_down) {
        message = WM_SYSKEYDOWN;
    } else {
        return;
    }
    MSG key_message{};
    key_message.hwnd = state->parent;
    key_message.message = message;
    key_message.wParam = key;
    key_message.lParam = lparam;
    if (state->accelerator(key_message)) {
        if (HRESULT handled = args->put_Handled(TRUE); FAILED(handled)) {
            state->report_once(
                "accelerator",
                "a menu accelerator could not be kept from the page: " + hresult_text(handled));
        }
    }
}

}  // namespace

void watch_accelerator_keys(const StatePtr& state) {
    EventRegistrationToken token;
    state->controller->add_AcceleratorKeyPressed(
        view_handler<ICoreWebView2AcceleratorKeyPressedEventHandler>(state, &on_accelerator_key)
            .get(),
        &token);
}

}  // namespace frelt::win32::webview2
