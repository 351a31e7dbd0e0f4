// The real request path without a window: vorle-probe driven through a pipe
// with {"get": ...} lines, one JSON answer per line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "assets_fixture.hpp"
#include "fd_handle.hpp"
#include "frelt/core/base64.hpp"
#include "frelt/core/json.hpp"

extern char** environ;

namespace {

using fd_test::Fd;
using frelt::Json;

struct ProbeRun {
    std::vector<std::string> lines;
    int exit_status = -1;
};

// Writes `input` to the probe's stdin, closes it and reads every answer line.
// The input is small, so writing it all before reading cannot block.
ProbeRun run_probe(const std::string& input) {
    std::array<int, 2> to_child{};
    std::array<int, 2> from_child{};
    EXPECT_EQ(::pipe2(to_child.data(), O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(from_child.data(), O_CLOEXEC), 0);
    auto child_in = Fd::adopt(to_child[0]);
    auto write_end = Fd::adopt(to_child[1]);
    auto read_end = Fd::adopt(from_child[0]);
    auto child_out = Fd::adopt(from_child[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, child_in.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, child_out.get(), STDOUT_FILENO);
    std::string path = VORLE_PROBE_PATH;
    std::array<char*, 2> argv{path.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProbeRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << path;
        return run;
    }
    child_in.reset();
    child_out.reset();

    std::size_t written = 0;
    while (written < input.size()) {
        auto n = ::write(write_end.get(), input.data() + written, input.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    write_end.reset();

    std::string output;
    std::array<char, 65536> buffer{};
    for (ssize_t n; (n = ::read(read_end.get(), buffer.data(), buffer.size())) > 0;) {
        output.append(buffer.data(), static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        run.lines.push_back(output.substr(start, end - start));
    }
    EXPECT_EQ(start, output.size()) << "the last answer does not end its line";
    return run;
}

std::string get_line(const std::string& url, const Json& headers = nullptr) {
    Json request{{"get", url}};
    if (!headers.is_null()) {
        request["headers"] = headers;
    }
    return request.dump() + "\n";
}

assets_test::Bytes body_of(const Json& answer) {
    auto body = frelt::base64_decode(answer.at("body").get<std::string>());
    EXPECT_TRUE(body.has_value());
    return body.value_or(assets_test::Bytes{});
}

Json header_list(std::string_view type) {
    return Json::array({Json::array({"Access-Control-Allow-Origin", "http://main.localhost"}),
                        Json::array({"Content-Type", type})});
}

TEST(ProbeGet, AnswersEachLineInOrderAndKeepsGoing) {
    const std::string sound = "/tolvik-metal-pipe-falling-sound.mp3";
    std::string input = get_line("http://main.localhost/") +
                        get_line("http://main.localhost/metalpipe.png") + "not json\n" +
                        get_line("http://main.localhost" + sound, {{"Range", "bytes=0-99"}}) +
                        "{\"get\": 42}\n" + "{\"origin\": true}\n";
    auto run = run_probe(input);
    EXPECT_EQ(run.exit_status, 0);
    ASSERT_EQ(run.lines.size(), 6U);

    auto root = Json::parse(run.lines[0]);
    EXPECT_EQ(root["status"], 200);
    EXPECT_EQ(root["headers"], header_list("text/html"));
    EXPECT_EQ(body_of(root), assets_test::read_bytes(assets_test::file_of_key("/index.html")));

    auto sprite = Json::parse(run.lines[1]);
    EXPECT_EQ(sprite["status"], 200);
    EXPECT_EQ(sprite["headers"], header_list("image/png"));
    EXPECT_EQ(body_of(sprite), assets_test::read_bytes(assets_test::file_of_key("/metalpipe.png")));

    auto malformed = Json::parse(run.lines[2]);
    EXPECT_TRUE(malformed.contains("error") && malformed["error"].is_string());

    // The Range header changes nothing: status 200 and the whole file.
    auto clang = Json::parse(run.lines[3]);
    EXPECT_EQ(clang["status"], 200);
    EXPECT_EQ(clang["headers"], header_list("audio/mpeg"));
    EXPECT_EQ(body_of(clang), assets_test::read_bytes(assets_test::file_of_key(sound)));

    EXPECT_TRUE(Json::parse(run.lines[4]).contains("error"));
    EXPECT_EQ(Json::parse(run.lines[5]), (Json{{"origin", "http://main.localhost"}}));
}

TEST(ProbeGet, EndsWithStatusZeroAtEndOfInput) {
    auto empty = run_probe("");
    EXPECT_EQ(empty.exit_status, 0);
    EXPECT_TRUE(empty.lines.empty());

    // A last line without its newline is still answered.
    auto unterminated = run_probe("{\"get\": \"http://main.localhost/main.js\"}");
    EXPECT_EQ(unterminated.exit_status, 0);
    ASSERT_EQ(unterminated.lines.size(), 1U);
    auto answer = Json::parse(unterminated.lines[0]);
    EXPECT_EQ(answer["headers"], header_list("text/javascript"));
    EXPECT_EQ(answer["body"], "");
}

}  // namespace
