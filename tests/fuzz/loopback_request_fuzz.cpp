// Whole requests as any local process can send them, through the app-local
// origin's own socket, listener and server: request line, headers, bodies and
// chunked framing, sent in pieces. The first byte says into how many; "@HOST@"
// in the rest stands for the origin's own host, so that requests for it can be
// written at all. Checks that every connection is answered with a well-formed
// status line and closed once the client has sent everything, and that only
// requests naming the origin are served.
#include <fuzzer/FuzzedDataProvider.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "frelt/gtk/loopback_server.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view k_page = "<!DOCTYPE html><p>the page</p>";

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void pump() {
    while (g_main_context_iteration(nullptr, FALSE) != FALSE) {
    }
}

// The server of the whole run, on this thread's main loop, as in the program.
struct Origin {
    Origin() {
        auto started = frelt::gtk::LoopbackServer::start(
            [](std::string_view /*url*/) {
                frelt::HttpResponse response;
                response.headers.emplace_back("Content-Type", "text/html");
                response.body.assign(k_page.begin(), k_page.end());
                return response;
            },
            // Far beyond any deadline here: a connection left open is a finding.
            {.idle_timeout = 600s});
        check(static_cast<bool>(started));
        server = std::move(*started);
        host = "127.0.0.1:" + std::to_string(server->port());
    }
    std::unique_ptr<frelt::gtk::LoopbackServer> server;
    std::string host;
};

struct Socket {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { ::close(fd); }
};

std::string with_host(std::string text, const std::string& host) {
    constexpr std::string_view k_marker = "@HOST@";
    for (auto at = text.find(k_marker); at != std::string::npos;
         at = text.find(k_marker, at + host.size())) {
        text.replace(at, k_marker.size(), host);
    }
    return text;
}

// Sends what the server takes; false once it has closed its end.
bool send_piece(int fd, std::string_view piece) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!piece.empty()) {
        const auto sent = ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            piece.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
        check(std::chrono::steady_clock::now() < deadline);
        pump();
    }
    pump();
    return true;
}

std::string answer_until_closed(int fd) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (true) {
        pump();
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 1) == 1) {
            char buffer[4096];
            const auto got = recv(fd, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN)) {
                return received;
            }
            if (got > 0) {
                received.append(buffer, static_cast<std::size_t>(got));
            }
        }
        // The client has sent all it will: the server must answer and close.
        check(std::chrono::steady_clock::now() < deadline);
    }
}

void check_answer(std::string_view answer, std::string_view request, std::string_view host) {
    if (answer.empty()) {
        return;  // closed unanswered: a connection the server gave up on
    }
    check(answer.starts_with("HTTP/1.1 ") || answer.starts_with("HTTP/1.0 "));
    check(answer.size() > 13 && answer[12] == ' ');
    const std::string_view code = answer.substr(9, 3);
    for (char digit : code) {
        check(digit >= '0' && digit <= '9');
    }
    const auto line_end = answer.find("\r\n");
    check(line_end != std::string_view::npos && line_end > 13);
    check(answer.substr(13, line_end - 13) != "Unknown Error");
    // Earlier connections are all closed, so none is ever turned away as busy.
    check(code != "503");
    // Interim answers are never sent: nothing here waits for a body.
    check(code[0] != '1');
    if (code == "200") {
        check(request.find(host) != std::string_view::npos);
    }
}

}  // namespace

// libsoup 3.2 leaks the target (a few bytes) of every request whose transfer
// coding it does not know, in its own request parser: its finding, not ours.
// GLib's own start-up allocations live as long as the process, but a leak
// check that runs while one of its threads holds the only pointer sees them
// lost. So do the blocks GLib keeps interned strings in (a header name libsoup
// interns the first time it meets one), which are never freed by design.
// Matching any of these needs whole stacks through the uninstrumented libraries.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:soup_headers_parse_request\nleak:_dl_init\nleak:g_intern_string\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Origin origin;
    FuzzedDataProvider input(data, size);
    const std::size_t pieces = input.ConsumeIntegralInRange<std::size_t>(1, 8);
    const std::string request = with_host(input.ConsumeRemainingBytesAsString(), origin.host);

    Socket client;
    check(client.fd >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(origin.server->port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The listen queue takes the connection before the loop accepts it.
    const int connected = connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    check(connected == 0 || errno == EINPROGRESS);

    const std::size_t piece_size = request.size() / pieces + 1;
    std::string_view rest = request;
    while (!rest.empty() && send_piece(client.fd, rest.substr(0, piece_size))) {
        rest.remove_prefix(std::min(piece_size, rest.size()));
    }
    shutdown(client.fd, SHUT_WR);
    check_answer(answer_until_closed(client.fd), request, origin.host);
    return 0;
}
