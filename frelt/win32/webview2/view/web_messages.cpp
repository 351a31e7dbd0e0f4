#include "web_messages.hpp"

#include <optional>
#include <string>
#include <utility>

#include "../../../core/platform/windows/windows_api.hpp"
#include "../frames.hpp"
#include "../message_wire.hpp"

namespace frelt::win32::webview2 {

namespace {

// The posted string as the page's transport sent it; nothing when the page
// posted something else (there is nobody to answer then).
std::optional<PostedText> posted(ICoreWebView2WebMessageReceivedEventArgs* args) {
    CoTaskString text;
    if (args == nullptr || FAILED(args->TryGetWebMessageAsString(text.out())) || !text) {
        return std::nullopt;
    }
    return posted_text(text.get());
}

void on_web_message_received(const StatePtr& state,
                             ICoreWebView2WebMessageReceivedEventArgs* args) {
    auto message = posted(args);
    if (!message) {
        return;
    }
    // The sender is the document the runtime showed when it committed, never
    // anything in the message.
    CallSource sender{state->document_url, state->config.label, state->config.label,
                      state->document};
    WeakState weak = state;
    state->host.on_message(sender, message->text, message->size, [weak](const std::string& answer) {
        auto alive = weak.lock();
        if (alive && alive->webview && !alive->closed) {
            if (HRESULT posted = alive->webview->PostWebMessageAsJson(answer_json(answer).c_str());
                FAILED(posted)) {
                alive->report_once("answer",
                                   "an answer could not be posted: " + hresult_text(posted));
            }
        }
    });
}

// The host hears calls only from the top-level document. A frame inside the
// page that posts one anyway gets its one answer, the core's refusal, and the
// call never reaches the command handlers.
void on_frame_web_message_received(const StatePtr& state, ICoreWebView2Frame* frame,
                                   ICoreWebView2WebMessageReceivedEventArgs* args) {
    auto frame2 = query<ICoreWebView2Frame2>(frame);
    auto message = posted(args);
    if (!frame2 || !message) {
        return;
    }
    // Answered before on_frame_message returns, so the frame may be borrowed.
    state->host.on_frame_message(message->text, [&frame2](const std::string& answer) {
        frame2->PostWebMessageAsJson(answer_json(answer).c_str());
    });
}

void on_frame_created(const StatePtr& state, ICoreWebView2FrameCreatedEventArgs* args) {
    ComPtr<ICoreWebView2Frame> frame;
    if (args == nullptr || FAILED(args->get_Frame(frame.out())) || !frame) {
        return;
    }
    if (auto frame2 = query<ICoreWebView2Frame2>(frame.get())) {
        EventRegistrationToken token;
        frame2->add_WebMessageReceived(
            callback<ICoreWebView2FrameWebMessageReceivedEventHandler>(
                [weak = WeakState(state)](ICoreWebView2Frame* sender,
                                          ICoreWebView2WebMessageReceivedEventArgs* message) {
                    if (auto alive = weak.lock()) {
                        on_frame_web_message_received(alive, sender, message);
                    }
                    return S_OK;
                })
                .get(),
            &token);
    }
}

}  // namespace

void watch_web_messages(const StatePtr& state) {
    EventRegistrationToken token;
    state->webview->add_WebMessageReceived(
        view_handler<ICoreWebView2WebMessageReceivedEventHandler>(state, &on_web_message_received)
            .get(),
        &token);
}

void watch_frame_messages(const StatePtr& state) {
    auto later = query<ICoreWebView2_4>(state->webview.get());
    if (!later) {
        return;  // an older runtime: frames cannot post to the host at all
    }
    EventRegistrationToken token;
    later->add_FrameCreated(
        view_handler<ICoreWebView2FrameCreatedEventHandler>(state, &on_frame_created).get(),
        &token);
}

}  // namespace frelt::win32::webview2
