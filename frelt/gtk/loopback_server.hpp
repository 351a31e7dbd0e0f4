#pragma once

#include <libsoup/soup.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "../core/http_response.hpp"
#include "../core/result.hpp"
#include "glib_handles.hpp"
#include "loopback_listener.hpp"

namespace frelt::gtk {

// The app-local origin: an HTTP server on 127.0.0.1 at a port the system picks,
// one per process, on the GTK main loop. Every GET or HEAD request that names
// this origin (its one Host header and its target) is answered by the request
// handler and by nothing else; any other Host or target is refused, so a page
// of another origin that resolves to the loopback address cannot pass itself
// off as this one. Each connection carries one request, and none carries a
// body: a request is judged on its request line and headers alone, and one
// refused is answered and closed before any of its body is read.
class LoopbackServer {
public:
    using Handler = std::function<HttpResponse(std::string_view url)>;

    static Result<std::unique_ptr<LoopbackServer>> start(Handler handler,
                                                         ListenerLimits limits = {});

    // Only start() makes one: the key type is out of everyone else's reach.
    class Key {
        friend class LoopbackServer;
        Key() = default;
    };
    LoopbackServer(Key key, Handler handler, ListenerLimits limits);

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    // "http://127.0.0.1:PORT", without a trailing "/".
    const std::string& origin() const { return m_origin; }
    std::uint16_t port() const { return m_listener.port(); }

private:
    static void on_request_started(SoupServer* server, SoupServerMessage* message, gpointer self);
    static void on_got_headers(SoupServerMessage* message, gpointer self);
    static void on_request(SoupServer* server, SoupServerMessage* message, const char* path,
                           GHashTable* query, gpointer self);
    void judge(SoupServerMessage* message);
    void answer(SoupServerMessage* message);
    void accept(GSocketConnection* connection);

    Handler m_handler;
    GObjectPtr<SoupServer> m_server;
    SignalConnection m_request_started;
    LoopbackListener m_listener;
    std::string m_host;  // the Host header this origin's requests carry
    std::string m_origin;
};

}  // namespace frelt::gtk
