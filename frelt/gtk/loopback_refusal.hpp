#pragma once

#include <libsoup/soup.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frelt::gtk {

// Why the app-local origin refuses a request, judged on its request line and
// headers alone.
struct Refusal {
    guint status;
    std::string_view text;
    bool allow = false;  // says which methods are served
};

// Nothing when the request is one the origin serves: a GET or HEAD without a
// body, with exactly one Host, own_host, naming 127.0.0.1 at port.
std::optional<Refusal> refusal_of(SoupServerMessage* message, std::string_view own_host,
                                  std::uint16_t port);

// A whole answer that closes the connection, to be written out directly: the
// server no longer holds the connection a request is refused on.
std::string refusal_response(const Refusal& refusal);

}  // namespace frelt::gtk
