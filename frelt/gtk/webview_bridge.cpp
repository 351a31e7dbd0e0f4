#include "webview_bridge.hpp"

#include <utility>

#include "../core/bridge/call_limits.hpp"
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
// only watches it, to let go of it if the web view goes away first.
struct WebviewBridge::PendingCall {
    ScriptMessageReplyRef reply;
    GObjectPtr<JSCContext> context;

    void answer(const std::string& text) {
        if (!reply) {
            return;
        }
        // The host's text as it is, made from bytes so that a NUL in it
        // arrives whole.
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
    add_script(manager, call_limits_script() + std::string(scripts::isolated_bridge()),
               WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, k_world);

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
            // A new document: what the old one held is gone, and so are the
            // answers still owed to it.
            bridge.m_document = bridge.m_host.on_page_load(bridge.m_label, bridge.m_committed_uri);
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
    // The page went with the web view: nobody waits for these any more.
    for (const auto& weak : m_pending) {
        if (auto call = weak.lock()) {
            call->reply.reset();
            call->context.reset();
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
    if (!jsc_value_is_string(value)) {
        return;  // not the transport's text: there is nobody to answer
    }
    auto bytes = GBytesRef::adopt(jsc_value_to_string_as_bytes(value));
    gsize size = 0;
    const auto* data =
        bytes ? static_cast<const char*>(g_bytes_get_data(bytes.get(), &size)) : nullptr;
    std::string_view text(data != nullptr ? data : "", data != nullptr ? size : 0);

    auto call = std::make_shared<PendingCall>();
    call->reply = ScriptMessageReplyRef::retain(reply);
    call->context = GObjectPtr<JSCContext>::retain(jsc_value_get_context(value));
    m_pending.push_back(call);
    CallSource source{m_committed_uri, m_label, m_label, m_document};
    m_host.on_message(source, text, PostedSize::within_bound,
                      [call](const std::string& answer) { call->answer(answer); });
}

}  // namespace frelt::gtk
