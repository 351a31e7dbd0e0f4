#include "webview_bridge.hpp"

#include <utility>

#include "../core/bridge/answer_text.hpp"
#include "glib_handles.hpp"
#include "gtk_scripts.hpp"
#include "webkit_handles.hpp"

namespace frelt::gtk {

namespace {

// The handler's name; the isolated world's script posts to
// window.webkit.messageHandlers.frelt.
constexpr const char* k_handler = "frelt";
constexpr const char* k_world = "frelt-bridge";

void add_script(WebKitUserContentManager* manager, std::string_view source,
                WebKitUserContentInjectedFrames frames, const char* world) {
    std::string text(source);
    auto script = UserScriptRef::adopt(
        world == nullptr
            ? webkit_user_script_new(text.c_str(), frames,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
            : webkit_user_script_new_for_world(text.c_str(), frames,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                               nullptr, nullptr));
    webkit_user_content_manager_add_script(manager, script.get());
}

}  // namespace

// A call the host has not answered yet. The answer sink holds it; the bridge
// only watches it, to answer with an error if the web view goes away first.
struct WebviewBridge::PendingCall {
    ScriptMessageReplyRef reply;
    GObjectPtr<JSCContext> context;

    void answer(const InvokeAnswer& answer) {
        if (!reply) {
            return;
        }
        // One string, a kind letter and the payload. Built from bytes, so that
        // a text with a NUL in it arrives whole.
        auto text = answer_text(answer);
        auto bytes = GBytesRef::adopt(g_bytes_new(text.data(), text.size()));
        auto result = GObjectPtr<JSCValue>::adopt(
            jsc_value_new_string_from_bytes(context.get(), bytes.get()));
        webkit_script_message_reply_return_value(reply.get(), result.get());
        reply.reset();
        context.reset();
    }
};

WebviewBridge::WebviewBridge(Host& host, std::string label)
    : m_host(host),
      m_label(std::move(label)),
      m_manager(GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new())) {
    auto* manager = m_manager.get();
    // The transport comes first: the bridge script builds on it.
    add_script(manager, scripts::page_transport(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, nullptr);
    for (const auto& script : m_host.init_scripts(m_label)) {
        add_script(manager, script.source,
                   script.frames == ScriptFrames::main_only ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME
                                                            : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                   nullptr);
    }
    add_script(manager, scripts::isolated_bridge(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, k_world);

    webkit_user_content_manager_register_script_message_handler_with_reply(manager, k_handler,
                                                                           k_world);
    std::string signal = std::string("script-message-with-reply-received::") + k_handler;
    m_message_signal =
        connect_signal(manager, signal.c_str(), G_CALLBACK(&WebviewBridge::on_message), this);
}

void WebviewBridge::attach(WebKitWebView* view) {
    m_load_signal =
        connect_signal(view, "load-changed", G_CALLBACK(&WebviewBridge::on_load_changed), this);
    m_uri_signal =
        connect_signal(view, "notify::uri", G_CALLBACK(&WebviewBridge::on_uri_changed), this);
}

void WebviewBridge::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto& bridge = *static_cast<WebviewBridge*>(self);
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            bridge.m_provisional = true;
            break;
        case WEBKIT_LOAD_COMMITTED: {
            bridge.m_provisional = false;
            const char* uri = webkit_web_view_get_uri(view);
            bridge.m_committed_uri = uri != nullptr ? uri : "";
            // A new document: the listeners the old one registered are gone.
            bridge.m_host.on_page_load(bridge.m_label);
            break;
        }
        case WEBKIT_LOAD_FINISHED:
            // A navigation that failed before committing leaves the old document.
            bridge.m_provisional = false;
            break;
        case WEBKIT_LOAD_REDIRECTED:
            break;
    }
}

void WebviewBridge::on_uri_changed(WebKitWebView* view, GParamSpec* /*spec*/, gpointer self) {
    auto& bridge = *static_cast<WebviewBridge*>(self);
    // Outside a navigation the address changes only within the same document
    // (history state, fragments), which keeps its origin.
    if (!bridge.m_provisional) {
        const char* uri = webkit_web_view_get_uri(view);
        bridge.m_committed_uri = uri != nullptr ? uri : "";
    }
}

WebviewBridge::~WebviewBridge() {
    m_load_signal.reset();
    m_uri_signal.reset();
    m_message_signal.reset();
    webkit_user_content_manager_unregister_script_message_handler_in_world(m_manager.get(),
                                                                           k_handler, k_world);
    for (const auto& weak : m_pending) {
        if (auto call = weak.lock()) {
            call->answer({InvokeAnswer::Kind::error, "the web view was closed"});
        }
    }
}

gboolean WebviewBridge::on_message(WebKitUserContentManager* /*manager*/, JSCValue* value,
                                   WebKitScriptMessageReply* reply, gpointer self) {
    static_cast<WebviewBridge*>(self)->receive(value, reply);
    return TRUE;
}

void WebviewBridge::receive(JSCValue* value, WebKitScriptMessageReply* reply) {
    std::erase_if(m_pending, [](const auto& weak) { return weak.expired(); });

    auto call = std::make_shared<PendingCall>();
    call->reply = ScriptMessageReplyRef::retain(reply);
    call->context = GObjectPtr<JSCContext>::retain(jsc_value_get_context(value));
    if (!jsc_value_is_string(value)) {
        call->answer({InvokeAnswer::Kind::error, "malformed command call"});
        return;
    }
    std::string message;
    if (auto bytes = GBytesRef::adopt(jsc_value_to_string_as_bytes(value))) {
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
        message.assign(data != nullptr ? data : "", size);
    }

    CallSource source{m_committed_uri, m_label, m_label};
    m_pending.push_back(call);
    m_host.invoke(message, std::move(source),
                  [call](const InvokeAnswer& answer) { call->answer(answer); });
}

}  // namespace frelt::gtk
