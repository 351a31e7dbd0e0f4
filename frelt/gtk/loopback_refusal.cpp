#include "loopback_refusal.hpp"

#include <string>

namespace frelt::gtk {

namespace {

constexpr guint k_misdirected_request = 421;

int host_header_count(SoupMessageHeaders* headers) {
    int count = 0;
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, headers);
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&iter, &name, &value) != FALSE) {
        if (g_ascii_strcasecmp(name, "Host") == 0) {
            ++count;
        }
    }
    return count;
}

// The target as the server understood it: from the Host header for a path,
// from the request line itself for an absolute address.
bool targets(GUri* uri, std::uint16_t port) {
    const char* scheme = uri != nullptr ? g_uri_get_scheme(uri) : nullptr;
    const char* host = uri != nullptr ? g_uri_get_host(uri) : nullptr;
    return scheme != nullptr && g_ascii_strcasecmp(scheme, "http") == 0 && host != nullptr &&
           std::string_view(host) == "127.0.0.1" && g_uri_get_port(uri) == port;
}

bool has_body(SoupMessageHeaders* headers) {
    // Any transfer coding announces a body, "identity" (which the server
    // reads as none) included: the request is not a plain GET or HEAD.
    if (soup_message_headers_get_list(headers, "Transfer-Encoding") != nullptr) {
        return true;
    }
    switch (soup_message_headers_get_encoding(headers)) {
        case SOUP_ENCODING_NONE:
            return false;
        case SOUP_ENCODING_CONTENT_LENGTH:
            return soup_message_headers_get_content_length(headers) != 0;
        default:
            return true;
    }
}

std::string_view reason_phrase(guint status) {
    // The server's own table lacks 421 (it says "Unknown Error"); 413 has
    // been renamed since.
    switch (status) {
        case k_misdirected_request:
            return "Misdirected Request";
        case SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE:
            return "Content Too Large";
        default:
            return soup_status_get_phrase(status);
    }
}

}  // namespace

std::optional<Refusal> refusal_of(SoupServerMessage* message, std::string_view own_host,
                                  std::uint16_t port) {
    // The server's own checks of the target (a scheme other than http, a
    // path that climbs out with an encoded "..") come first.
    if (const guint status = soup_server_message_get_status(message); status != 0) {
        return Refusal{status, "bad request"};
    }
    SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
    // Which Host counts is ambiguous with two, so neither does.
    if (host_header_count(headers) != 1) {
        return Refusal{SOUP_STATUS_BAD_REQUEST, "exactly one Host header is required"};
    }
    const char* host = soup_message_headers_get_one(headers, "Host");
    if (host == nullptr || std::string_view(host) != own_host ||
        !targets(soup_server_message_get_uri(message), port)) {
        return Refusal{k_misdirected_request, "misdirected request"};
    }
    const char* method = soup_server_message_get_method(message);
    if (method != SOUP_METHOD_GET && method != SOUP_METHOD_HEAD) {
        return Refusal{SOUP_STATUS_METHOD_NOT_ALLOWED, "method not allowed", true};
    }
    if (has_body(headers)) {
        return Refusal{SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "a request here carries no body"};
    }
    // With no body to come, there is nothing to wait for a go-ahead.
    if (soup_message_headers_get_one(headers, "Expect") != nullptr) {
        return Refusal{SOUP_STATUS_EXPECTATION_FAILED, "expectation failed"};
    }
    return std::nullopt;
}

std::string refusal_response(const Refusal& refusal) {
    std::string response = "HTTP/1.1 " + std::to_string(refusal.status) + " " +
                           std::string(reason_phrase(refusal.status)) + "\r\n";
    if (refusal.allow) {
        response += "Allow: GET, HEAD\r\n";
    }
    response +=
        "Content-Type: text/plain\r\nContent-Length: " + std::to_string(refusal.text.size()) +
        "\r\nConnection: close\r\n\r\n";
    response += refusal.text;
    return response;
}

}  // namespace frelt::gtk
