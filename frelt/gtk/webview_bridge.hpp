#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../core/host.hpp"
#include "glib_handles.hpp"

namespace frelt::gtk {

// The command bridge of one web view. The message handler with reply is
// registered for a script world of its own that only the top frame gets, so no
// iframe and no script of the page's world can post to it; the page world's
// transport reaches it through DOM events. The sender is taken from the web
// view (its current address, the window's label and the document's token),
// never from the message. The texts of calls and answers are the host's, carried
// as they are.
class WebviewBridge {
public:
    WebviewBridge(Host& host, std::string label);
    WebviewBridge(const WebviewBridge&) = delete;
    WebviewBridge& operator=(const WebviewBridge&) = delete;
    ~WebviewBridge();

    // The content manager to create the web view with: transport, the host's
    // scripts in its order, and the handler's own world.
    WebKitUserContentManager* content_manager() const { return m_manager.get(); }

    // The web view whose committed address names the sender of each call.
    void attach(WebKitWebView* view);

    struct PendingCall;

private:
    static gboolean on_message(WebKitUserContentManager* manager, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self);
    void receive(JSCValue* value, WebKitScriptMessageReply* reply);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void on_uri_changed(WebKitWebView* view, GParamSpec* spec, gpointer self);

    Host& m_host;
    std::string m_label;
    GObjectPtr<WebKitUserContentManager> m_manager;
    SignalConnection m_message_signal;
    SignalConnection m_load_signal;
    SignalConnection m_uri_signal;
    // The address of the document that can post right now. The web view's
    // own address already names the next document while a navigation is
    // only provisional, when the old document still runs and can post.
    std::string m_committed_uri;
    bool m_provisional = false;
    // The core's token of the committed document, carried with its calls.
    DocumentToken m_document = 0;
    std::vector<std::weak_ptr<PendingCall>> m_pending;
};

}  // namespace frelt::gtk
