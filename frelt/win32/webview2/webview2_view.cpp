#include "webview2_view.hpp"

#include <array>
#include <cwchar>

#include "../../core/platform/windows/windows_api.hpp"
#include "message_pump.hpp"
#include "view/creation.hpp"
#include "view/page_scripts.hpp"
#include "view/state.hpp"

namespace frelt::win32::webview2 {

Webview2View::Webview2View(Host& host, const WebViewParams& params, EnvironmentCache& environments)
    : m_state(std::make_shared<State>(host, params)) {
    GetClientRect(m_state->parent, &m_state->bounds);
    if (m_state->config.drag_drop_enabled) {
        auto target = make_com<DropTarget>(host, m_state->parent, m_state->config.label);
        if (HRESULT registered = RegisterDragDrop(m_state->parent, target.get());
            FAILED(registered)) {
            // Without it, a file dropped on the window would be the web view's.
            fail_creation(m_state, "the window's drop handling could not be registered: " +
                                       hresult_text(registered));
            return;
        }
        m_state->drop_target = std::move(target);
    }
    start_creation(m_state, environments, params.data_directory);
}

Result<void> Webview2View::wait_until_created() {
    auto state = m_state;
    // The shell's windows share the class of this one's parent.
    std::array<wchar_t, 64> shell_class{};
    GetClassNameW(state->parent, shell_class.data(), static_cast<int>(shell_class.size()));
    auto held_back = [&](const MSG& message) {
        if (message.hwnd == nullptr) {
            return true;
        }
        std::array<wchar_t, 64> name{};
        GetClassNameW(message.hwnd, name.data(), static_cast<int>(name.size()));
        return std::wcscmp(name.data(), shell_class.data()) == 0;
    };
    if (!pump_messages_until([&] { return state->settled; }, held_back)) {
        return Error{"the event loop ended before the web view was created"};
    }
    if (state->failure) {
        return *state->failure;
    }
    return {};
}

Webview2View::~Webview2View() {
    auto& state = *m_state;
    state.closed = true;
    if (state.drop_target) {
        RevokeDragDrop(state.parent);
        state.drop_target->detach();
    }
    if (state.controller) {
        state.controller->Close();
    }
    state.tasks.reset();
    state.webview.reset();
    state.controller.reset();
    state.environment.reset();
    state.lease = {};
}

void Webview2View::resize(const RECT& client) {
    m_state->bounds = client;
    if (m_state->controller && !m_state->closed) {
        m_state->controller->put_Bounds(client);
    }
}

void Webview2View::parent_moved() {
    if (m_state->controller && !m_state->closed) {
        m_state->controller->NotifyParentWindowPositionChanged();
    }
}

void Webview2View::eval_script(std::string_view script) {
    run_or_queue_script(m_state, platform::widen(script));
}

}  // namespace frelt::win32::webview2
