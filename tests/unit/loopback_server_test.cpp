// The app-local origin against what any local process can send it: odd
// requests, idle and half-sent connections, more connections than it keeps,
// and a process out of descriptors. The server runs on this thread's main
// loop; the clients are raw sockets on a thread of their own.
#include "frelt/gtk/loopback_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fd_handle.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view k_page = "<!DOCTYPE html><p>the page</p>";

// Where a client sends from: a loopback address 127.0.0.N and a port (0: any).
struct From {
    std::uint8_t last_byte = 1;
    std::uint16_t port = 0;
};

// A client socket, connected or holding nothing.
class Client {
public:
    explicit Client(std::uint16_t port, std::optional<From> from = std::nullopt) {
        auto fd = fd_test::Fd::adopt(socket(AF_INET, SOCK_STREAM, 0));
        if (!fd) {
            return;
        }
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(from->port);
            local.sin_addr.s_addr = htonl((127U << 24) | from->last_byte);
            if (bind(fd.get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
                return;
            }
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A listener that stopped accepting leaves connects hanging: wait a
        // second at most.
        const int flags = fcntl(fd.get(), F_GETFL);
        fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK);
        int error = 0;
        if (connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            pollfd entry{fd.get(), POLLOUT, 0};
            socklen_t length = sizeof error;
            if (errno != EINPROGRESS || poll(&entry, 1, 1000) != 1 ||
                getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
                error = -1;
            }
        }
        fcntl(fd.get(), F_SETFL, flags);
        if (error == 0) {
            m_fd = std::move(fd);
        }
    }

    bool connected() const { return static_cast<bool>(m_fd); }
    // The port this client sends from.
    std::uint16_t local_port() const {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        getsockname(m_fd.get(), reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }
    void send_text(std::string_view text) const {
        (void)::send(m_fd.get(), text.data(), text.size(), MSG_NOSIGNAL);
    }
    // One blocking send of the whole block; false once the peer is gone.
    bool send_some(std::string_view block) const {
        std::size_t sent = 0;
        while (sent < block.size()) {
            const auto got =
                ::send(m_fd.get(), block.data() + sent, block.size() - sent, MSG_NOSIGNAL);
            if (got <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(got);
        }
        return true;
    }
    // Everything the server sends until it closes, or what came before the deadline.
    std::string read_all(std::chrono::milliseconds within, bool* closed = nullptr) const {
        std::string received;
        const auto deadline = Clock::now() + within;
        while (Clock::now() < deadline) {
            pollfd entry{m_fd.get(), POLLIN, 0};
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (poll(&entry, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) {
                break;
            }
            char buffer[4096];
            const auto got = recv(m_fd.get(), buffer, sizeof buffer, 0);
            if (got <= 0) {
                if (closed != nullptr) {
                    *closed = true;
                }
                break;
            }
            received.append(buffer, static_cast<std::size_t>(got));
        }
        return received;
    }

private:
    fd_test::Fd m_fd;
};

std::string status_line(int status) {
    const char* phrase = status == 200   ? "OK"
                         : status == 400 ? "Bad Request"
                         : status == 405 ? "Method Not Allowed"
                         : status == 413 ? "Content Too Large"
                         : status == 417 ? "Expectation Failed"
                         : status == 421 ? "Misdirected Request"
                                         : "?";
    return "HTTP/1.1 " + std::to_string(status) + " " + phrase;
}

// The most this process has held at once, from the kernel's own count.
std::size_t peak_memory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stoul(line.substr(6)) * 1024;
        }
    }
    return 0;
}

int status_of(std::string_view response) {
    if (!response.starts_with("HTTP/1.")) {
        return 0;
    }
    return std::stoi(std::string(response.substr(9, 3)));
}

class LoopbackServerTest : public ::testing::Test {
protected:
    void start(frelt::gtk::ListenerLimits limits = {}) {
        auto server = frelt::gtk::LoopbackServer::start(
            [](std::string_view /*url*/) {
                frelt::HttpResponse response;
                response.status = 200;
                response.headers.emplace_back("Content-Type", "text/html");
                response.body.assign(k_page.begin(), k_page.end());
                return response;
            },
            limits);
        ASSERT_TRUE(server) << server.error().message;
        m_server = std::move(*server);
        m_loop = frelt::gtk::GMainLoopRef::adopt(g_main_loop_new(nullptr, FALSE));
    }

    // Runs the clients on a thread of their own while the server's loop runs here.
    void run_clients(const std::function<void()>& clients) {
        std::thread thread([&] {
            clients();
            g_main_loop_quit(m_loop.get());
        });
        g_main_loop_run(m_loop.get());
        thread.join();
    }

    std::uint16_t port() const { return m_server->port(); }
    std::string host() const { return "127.0.0.1:" + std::to_string(port()); }

    // One whole request on a connection of its own; the answer as sent.
    std::string request(std::string_view text, std::chrono::milliseconds within = 2000ms) const {
        Client client(port());
        client.send_text(text);
        return client.read_all(within);
    }

    std::unique_ptr<frelt::gtk::LoopbackServer> m_server;
    frelt::gtk::GMainLoopRef m_loop;
};

TEST_F(LoopbackServerTest, AnswersOnlyPlainRequestsForItsOwnOrigin) {
    start();
    struct Case {
        const char* name;
        std::string text;
        int status;
    };
    const std::string own = "Host: " + host() + "\r\n";
    const std::vector<Case> cases{
        {"GET", "GET / HTTP/1.1\r\n" + own + "\r\n", 200},
        {"HEAD", "HEAD / HTTP/1.1\r\n" + own + "\r\n", 200},
        {"own absolute target", "GET http://" + host() + "/ HTTP/1.1\r\n" + own + "\r\n", 200},
        {"foreign Host", "GET / HTTP/1.1\r\nHost: evil.example\r\n\r\n", 421},
        {"foreign absolute target", "GET http://evil.example/ HTTP/1.1\r\n" + own + "\r\n", 421},
        {"absolute target on another port", "GET http://127.0.0.1:1/ HTTP/1.1\r\n" + own + "\r\n",
         421},
        {"two Host, own last", "GET / HTTP/1.1\r\nHost: evil.example\r\n" + own + "\r\n", 400},
        {"two Host, own first", "GET / HTTP/1.1\r\n" + own + "Host: evil.example\r\n\r\n", 400},
        {"two Host, both own", "GET / HTTP/1.1\r\n" + own + own + "\r\n", 400},
        {"no Host", "GET / HTTP/1.0\r\n\r\n", 400},
        {"POST", "POST / HTTP/1.1\r\n" + own + "Content-Length: 2\r\n\r\nhi", 405},
        {"PUT", "PUT / HTTP/1.1\r\n" + own + "Content-Length: 0\r\n\r\n", 405},
        {"TRACE", "TRACE / HTTP/1.1\r\n" + own + "\r\n", 405},
        {"OPTIONS", "OPTIONS / HTTP/1.1\r\n" + own + "\r\n", 405},
        {"CONNECT", "CONNECT " + host() + " HTTP/1.1\r\n" + own + "\r\n", 405},
        {"POST with a body to a foreign Host",
         "POST / HTTP/1.1\r\nHost: evil.example\r\nContent-Length: 2\r\n\r\nhi", 421},
        {"GET with a body", "GET / HTTP/1.1\r\n" + own + "Content-Length: 2\r\n\r\nhi", 413},
        {"HEAD with a chunked body",
         "HEAD / HTTP/1.1\r\n" + own + "Transfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\r\n\r\n",
         413},
        {"GET with the identity transfer coding",
         "GET / HTTP/1.1\r\n" + own + "Transfer-Encoding: identity\r\n\r\n", 413},
        {"GET with an empty body", "GET / HTTP/1.1\r\n" + own + "Content-Length: 0\r\n\r\n", 200},
        {"GET waiting for a go-ahead", "GET / HTTP/1.1\r\n" + own + "Expect: 100-continue\r\n\r\n",
         417},
        {"foreign POST waiting for a go-ahead",
         "POST / HTTP/1.1\r\nHost: evil.example\r\nExpect: 100-continue\r\n"
         "Content-Length: 5\r\n\r\n",
         421},
    };
    std::vector<std::string> answers;
    run_clients([&] {
        for (const auto& c : cases) {
            answers.push_back(request(c.text));
        }
    });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& answer = answers[i];
        EXPECT_EQ(status_of(answer), cases[i].status) << answer;
        const bool has_page = answer.find(k_page) != std::string::npos;
        EXPECT_EQ(has_page, cases[i].status == 200 && cases[i].text.starts_with("GET"));
        if (cases[i].status == 405) {
            EXPECT_NE(answer.find("Allow: GET, HEAD"), std::string::npos) << answer;
        }
        EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << answer;
        const auto line_end = answer.find("\r\n");
        EXPECT_EQ(answer.substr(0, line_end), status_line(cases[i].status));
    }
}

// A refused request's body is never read: the refusal comes on the headers
// alone, the connection closes, and a body sent anyway is not taken in.
TEST_F(LoopbackServerTest, RefusesOnTheHeadersWithoutReadingTheBody) {
    start();
    constexpr std::size_t k_body = 256u << 20;
    const std::string own = "Host: " + host() + "\r\n";
    const std::string length = "Content-Length: " + std::to_string(k_body) + "\r\n";
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    struct Case {
        const char* name;
        std::string head;
        int status;
    };
    const std::vector<Case> cases{
        {"foreign Host", "POST / HTTP/1.1\r\nHost: evil.example\r\n" + length + "\r\n", 421},
        {"foreign Host, chunked", "POST / HTTP/1.1\r\nHost: evil.example\r\n" + chunked + "\r\n",
         421},
        {"POST", "POST / HTTP/1.1\r\n" + own + length + "\r\n", 405},
        {"GET with a body", "GET / HTTP/1.1\r\n" + own + length + "\r\n", 413},
        {"GET, chunked", "GET / HTTP/1.1\r\n" + own + chunked + "\r\n", 413},
    };
    const std::size_t peak_before = peak_memory();
    std::vector<std::string> answers;
    std::vector<bool> closed_before_body;
    std::vector<std::size_t> body_taken;
    run_clients([&] {
        const std::string block(1u << 20, 'x');
        for (const auto& c : cases) {
            Client client(port());
            client.send_text(c.head);
            bool closed = false;
            answers.push_back(client.read_all(2000ms, &closed));
            closed_before_body.push_back(closed);
            // Sent anyway: nothing reads it, so the peer's reset ends it.
            std::size_t sent = 0;
            while (sent < k_body && client.send_some(block)) {
                sent += block.size();
            }
            body_taken.push_back(sent);
        }
    });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(answers[i].substr(0, answers[i].find("\r\n")), status_line(cases[i].status));
        EXPECT_TRUE(closed_before_body[i]);
        EXPECT_LT(body_taken[i], k_body);
    }
    // Five bodies of 256 MiB read would have held far more than this.
    EXPECT_LT(peak_memory() - peak_before, std::size_t{16} << 20);
}

TEST_F(LoopbackServerTest, ClosesAConnectionThatStaysIdleOrHalfSent) {
    start({.max_connections = 8, .idle_timeout = 1s});
    bool idle_closed = false;
    bool half_sent_closed = false;
    run_clients([&] {
        Client idle(port());
        Client half_sent(port());
        half_sent.send_text("GET / HTTP/1.1\r\nHo");
        // Functional deadlines: well past the one-second timeout.
        idle.read_all(4s, &idle_closed);
        half_sent.read_all(1s, &half_sent_closed);
    });
    EXPECT_TRUE(idle_closed);
    EXPECT_TRUE(half_sent_closed);
}

TEST_F(LoopbackServerTest, BeyondItsCapTheOldestHalfSentConnectionMakesRoom) {
    start({.max_connections = 4, .idle_timeout = 30s});
    std::string served;
    std::vector<bool> closed(4, false);
    run_clients([&] {
        std::vector<Client> held;
        for (int i = 0; i < 4; ++i) {
            held.emplace_back(port());
            held.back().send_text("GET / HTTP/1.1\r\n");
            // Accepted in this order.
            held.back().read_all(50ms);
        }
        // A whole request beyond the cap is served, in the oldest one's place.
        served = request("GET / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n", 1000ms);
        bool first_closed = false;
        held[0].read_all(1000ms, &first_closed);
        closed[0] = first_closed;
        for (std::size_t i = 1; i < held.size(); ++i) {
            bool left = false;
            held[i].read_all(100ms, &left);
            closed[i] = left;
        }
    });
    EXPECT_EQ(status_of(served), 200) << served;
    EXPECT_EQ(closed, (std::vector<bool>{true, false, false, false}));
}

TEST_F(LoopbackServerTest, KeepsAcceptingAfterTheProcessRanOutOfDescriptors) {
    start();
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const auto open_now =
        static_cast<rlim_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator{}));
    // The clients share this process's descriptors with the server: the flood
    // runs both out of them.
    rlimit lowered = limit;
    lowered.rlim_cur = open_now + 40;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);

    std::string after;
    int refused_sockets = 0;
    run_clients([&] {
        std::vector<Client> flood;
        for (int i = 0; i < 80; ++i) {
            Client client(port());
            if (!client.connected()) {
                ++refused_sockets;
                continue;
            }
            client.send_text("GET / HTTP/1.1\r\nHost: ");
            flood.push_back(std::move(client));
        }
        std::this_thread::sleep_for(500ms);
        flood.clear();
        // The flood has ended: a plain request must be answered within a second.
        const auto deadline = Clock::now() + 1000ms;
        while (Clock::now() < deadline && status_of(after) != 200) {
            Client client(port());
            if (client.connected()) {
                client.send_text("GET / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n");
                after = client.read_all(
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
            }
        }
    });
    setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_GT(refused_sockets, 0) << "the flood never ran the process out of descriptors";
    EXPECT_EQ(status_of(after), 200) << after;
}

// Every loopback address reaches the origin, and two clients may send from
// the same port on two of them: what one does must not touch the other's
// connection, and a flood spread over addresses meets the same cap.
TEST_F(LoopbackServerTest, TellsClientsApartByAddressAndPortTogether) {
    start({.max_connections = 4, .idle_timeout = 30s});
    const std::string whole = "GET / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    std::string finished;
    std::string refused;
    std::string served_beyond_cap;
    std::vector<bool> closed(4, false);
    run_clients([&] {
        // A refused request from 127.0.0.2 on the port a half-sent one from
        // 127.0.0.1 uses leaves the half-sent one open to finish.
        Client half_sent(port(), From{1, 0});
        ASSERT_TRUE(half_sent.connected());
        half_sent.send_text("GET / HTTP/1.1\r\n");
        half_sent.read_all(50ms);
        const auto shared_port = half_sent.local_port();
        Client foreign(port(), From{2, shared_port});
        ASSERT_TRUE(foreign.connected());
        foreign.send_text("GET / HTTP/1.1\r\nHost: evil.example\r\n\r\n");
        refused = foreign.read_all(1000ms);
        half_sent.send_text("Host: " + host() + "\r\n\r\n");
        finished = half_sent.read_all(1000ms);

        // Half-sent requests from three addresses, each with a partner on
        // another address and the same port that sends a whole request; then
        // one more half-sent request fills the cap. A whole request beyond it
        // is served in the place of the oldest half-sent one: a partner's
        // request made none of them immune.
        std::vector<Client> held;
        for (std::uint8_t n = 3; n <= 5; ++n) {
            held.emplace_back(port(), From{n, 0});
            ASSERT_TRUE(held.back().connected());
            held.back().send_text("GET / HTTP/1.1\r\n");
            held.back().read_all(50ms);
            Client partner(port(), From{10, held.back().local_port()});
            ASSERT_TRUE(partner.connected());
            partner.send_text(whole);
            partner.read_all(1000ms);
        }
        held.emplace_back(port(), From{6, 0});
        held.back().send_text("GET / HTTP/1.1\r\n");
        held.back().read_all(50ms);
        served_beyond_cap = request(whole, 1000ms);
        for (std::size_t i = 0; i < held.size(); ++i) {
            bool left = false;
            held[i].read_all(i == 0 ? 1000ms : 100ms, &left);
            closed[i] = left;
        }
    });
    EXPECT_EQ(status_of(refused), 421) << refused;
    EXPECT_EQ(status_of(finished), 200) << finished;
    EXPECT_EQ(status_of(served_beyond_cap), 200) << served_beyond_cap;
    EXPECT_EQ(closed, (std::vector<bool>{true, false, false, false}));
}

}  // namespace
