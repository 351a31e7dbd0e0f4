#include "web_messages.hpp"

#include <optional>
#include <string>
#include <utility>

#include "../../../core/platform/windows/windows_api.hpp"
#include "../frames.hpp"
#include "../message_wire.hpp"

namespace frelt::win32::webview2 {

namespace {

// The transport's call in a posted message; nothing for anything else.
std::optional<PostedCall> posted_call(ICoreWebView2WebMessageReceivedEventArgs* args) {
    CoTaskString json;
    if (args == nullptr || FAILED(args->get_WebMessageAsJson(json.out())) || !json) {
        return std::nullopt;
    }
    auto text = message_text(platform::narrow(json.get()));
    return text ? read_posted_call(*text) : std::nullopt;
}

void on_web_message_received(const StatePtr& state,
                             ICoreWebView2WebMessageReceivedEventArgs* args) {
    CoTaskString source;
    if (args == nullptr || FAILED(args->get_Source(source.out())) || !source) {
        return;
    }
    auto call = posted_call(args);
    if (!call) {
        return;  // not a call of the transport: there is nobody to answer
    }
    // The sender is what the runtime says posted the message, never the message.
    CallSource sender{platform::narrow(source.get()), state->config.label, state->config.label};
    WeakState weak = state;
    state->host.invoke(
        call->message, std::move(sender), [weak, id = call->id](const InvokeAnswer& answer) {
            auto alive = weak.lock();
            if (alive && alive->webview && !alive->closed) {
                if (HRESULT posted = alive->webview->PostWebMessageAsJson(
                        platform::widen(answer_json(id, answer)).c_str());
                    FAILED(posted)) {
                    alive->report_once("answer",
                                       "an answer could not be posted: " + hresult_text(posted));
                }
            }
        });
}

// The host hears calls only from the top-level document. A frame inside the
// page that posts one anyway gets its one answer, a refusal, and the call
// never reaches the command handlers.
HRESULT on_frame_web_message_received(ICoreWebView2Frame* frame,
                                      ICoreWebView2WebMessageReceivedEventArgs* args) {
    auto frame2 = query<ICoreWebView2Frame2>(frame);
    if (!frame2) {
        return S_OK;
    }
    if (auto call = posted_call(args)) {
        InvokeAnswer refusal{InvokeAnswer::Kind::error, std::string(k_frame_refusal)};
        frame2->PostWebMessageAsJson(platform::widen(answer_json(call->id, refusal)).c_str());
    }
    return S_OK;
}

HRESULT on_frame_created(ICoreWebView2*, ICoreWebView2FrameCreatedEventArgs* args) {
    ComPtr<ICoreWebView2Frame> frame;
    if (args == nullptr || FAILED(args->get_Frame(frame.out())) || !frame) {
        return S_OK;
    }
    if (auto frame2 = query<ICoreWebView2Frame2>(frame.get())) {
        EventRegistrationToken token;
        frame2->add_WebMessageReceived(callback<ICoreWebView2FrameWebMessageReceivedEventHandler>(
                                           &on_frame_web_message_received)
                                           .get(),
                                       &token);
    }
    return S_OK;
}

}  // namespace

void watch_web_messages(const StatePtr& state) {
    EventRegistrationToken token;
    state->webview->add_WebMessageReceived(
        view_handler<ICoreWebView2WebMessageReceivedEventHandler>(state, &on_web_message_received)
            .get(),
        &token);
}

void watch_frame_messages(ICoreWebView2& webview) {
    auto later = query<ICoreWebView2_4>(&webview);
    if (!later) {
        return;  // an older runtime: frames cannot post to the host at all
    }
    EventRegistrationToken token;
    later->add_FrameCreated(
        callback<ICoreWebView2FrameCreatedEventHandler>(&on_frame_created).get(), &token);
}

}  // namespace frelt::win32::webview2
