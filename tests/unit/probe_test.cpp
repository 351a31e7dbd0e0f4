// vorle-probe's invoke lines, through a pipe to the real executable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frelt/core/json.hpp"

namespace {

using frelt::Json;

std::vector<Json> run_probe(const std::vector<std::string>& lines) {
    // One file per process: ctest runs this file's tests side by side, and other
    // build trees' runs share the temporary folder.
    auto input = std::filesystem::temp_directory_path() /
                 ("probe-input-" + std::to_string(::getpid()) + ".jsonl");
    {
        std::ofstream out(input);
        for (const auto& line : lines) {
            out << line << '\n';
        }
    }
    std::string command = std::string("'") + VORLE_PROBE + "' < '" + input.string() + "'";
    std::vector<Json> answers;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::string text;
        char buffer[4096];
        while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
            text += buffer;
        }
        ::pclose(pipe);
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            answers.push_back(Json::parse(line, nullptr, false));
        }
    }
    std::filesystem::remove(input);
    return answers;
}

TEST(Probe, InvokeLinesUseTheBridge) {
    const std::vector<std::pair<std::string, Json>> cases{
        {R"({"invoke": "greet", "args": {"name": "Pipe"}})",
         {{"ok", "Hello, Pipe! You've been greeted from C++!"}}},
        {R"({"invoke": "greet", "bytes": "AQID"})",
         {{"err",
           "invalid args `name` for command `greet`: command greet expected a value for key "
           "name but the IPC call used a bytes payload"}}},
        {R"({"invoke": "greet"})",
         {{"err",
           "invalid args `name` for command `greet`: command greet missing required key "
           "name"}}},
        {R"({"invoke": "plugin:app|version"})", {{"ok", "0.1.0"}}},
        {R"({"invoke": "plugin:window|inner_size"})", {{"ok", {{"width", 800}, {"height", 600}}}}},
        {R"({"invoke": "plugin:window|close"})",
         {{"err", "Command plugin:window|close not allowed by ACL"}}},
        {R"({"invoke": "plugin:app|version", "url": "https://evil.example/"})",
         {{"err", "Command plugin:app|version not allowed by ACL"}}},
        {R"({"invoke": "plugin:app|version", "window": "other"})",
         {{"err", "Command plugin:app|version not allowed by ACL"}}},
        {R"({"invoke": "plugin:app|version", "url": "https://main.localhost/x", "window": "main", "webview": "main"})",
         {{"ok", "0.1.0"}}},
        {R"({"invoke": "plugin:image|from_bytes", "bytes": "AQID"})", {{"err", "not a PNG image"}}},
        {R"({"invoke": "plugin:webview|internal_toggle_devtools"})",
         {{"err", "Command plugin:webview|internal_toggle_devtools not found"}}},
        {R"({"invoke": "plugin:opener|open_url", "args": {"url": "https://example.com/"}})",
         {{"err", "opener: cannot open https://example.com/ without a desktop"}}},
        {R"({"invoke": "greet", "bytes": 5})", {{"error", "\"bytes\" must be base64 text"}}},
        {R"({"invoke": "greet", "bytes": "%%%"})",
         {{"err", "invalid command call: \"bytes\" must be base64 text"}}},
    };
    std::vector<std::string> lines;
    lines.reserve(cases.size());
    for (const auto& [line, answer] : cases) {
        lines.push_back(line);
    }
    auto answers = run_probe(lines);
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(answers[i], cases[i].second) << cases[i].first;
    }
}

// The probe reads its lines as the bridge reads messages: the same nesting
// limit, and a refused line leaves the probe answering the next one.
TEST(Probe, NestingIsBoundedLikeTheBridge) {
    const std::size_t limit = 128;
    std::vector<std::string> lines;
    std::vector<Json> expected;
    for (std::size_t depth : {limit - 1, limit, limit + 1, std::size_t{1'000'000}}) {
        auto levels = depth - 2;  // inside the line and its args object
        auto payload = std::string(levels, '[') + std::string(levels, ']');
        lines.push_back(R"({"invoke": "plugin:event|emit", "args": {"event": "e", "payload": )" +
                        payload + "}}");
        expected.push_back(depth <= limit
                               ? Json{{"ok", nullptr}}
                               : Json{{"error",
                                       "the message nests arrays and objects more than 128 "
                                       "levels deep"}});
    }
    lines.emplace_back(R"({"invoke": "plugin:app|version"})");
    expected.push_back({{"ok", "0.1.0"}});
    auto answers = run_probe(lines);
    ASSERT_EQ(answers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(answers[i], expected[i]) << i;
    }
}

}  // namespace
