// The authority resolved from native/capabilities at build time, and the order
// of its check.
#include "frelt/core/acl/authority.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "bridge_fixtures.hpp"
#include "frelt/core/acl/glob.hpp"
#include "frelt/core/acl/origin.hpp"
#include "frelt/core/plugins/command_names.hpp"

namespace {

using bridge_test::full_name;
using bridge_test::main_page;
using bridge_test::TestApp;
using frelt::AccessVerdict;
using frelt::CallSource;
using frelt::Json;

const frelt::Authority& generated() {
    static const frelt::Authority authority = app_generated::authority();
    return authority;
}

// The capability grants the default sets of "core" and "opener": the commands
// that the shell's command list grants by default.
std::set<std::string> expected_allowed() {
    std::set<std::string> names;
    for (const auto& plugin : frelt::k_shell_commands) {
        for (const auto& command : plugin.commands) {
            if (command.grant == frelt::Grant::by_default) {
                names.insert(full_name(plugin.plugin, command.name));
            }
        }
    }
    return names;
}

TEST(ShellCommands, DefaultGrantsPerPluginAddUpToTheNinety) {
    const std::map<std::string_view, std::size_t> expected{
        {"app", 7},  {"event", 4},     {"image", 5}, {"menu", 22},   {"opener", 2},
        {"path", 8}, {"resources", 1}, {"tray", 11}, {"webview", 4}, {"window", 26}};
    std::map<std::string_view, std::size_t> counted;
    for (const auto& plugin : frelt::k_shell_commands) {
        for (const auto& command : plugin.commands) {
            counted[plugin.plugin] += command.grant == frelt::Grant::by_default ? 1 : 0;
        }
    }
    EXPECT_EQ(counted, expected);
    // The few that the page relies on or that must stay out, by name.
    for (const auto& [plugin, command, grant] :
         std::vector<std::tuple<const char*, const char*, frelt::Grant>>{
             {"app", "version", frelt::Grant::by_default},
             {"window", "title", frelt::Grant::by_default},
             {"window", "inner_size", frelt::Grant::by_default},
             {"window", "close", frelt::Grant::on_request},
             {"window", "set_title", frelt::Grant::on_request},
             {"window", "create", frelt::Grant::on_request},
             {"opener", "open_path", frelt::Grant::on_request},
             {"opener", "open_url", frelt::Grant::by_default},
             {"webview", "internal_toggle_devtools", frelt::Grant::by_default},
         }) {
        auto listed = frelt::find_shell_command(plugin, command);
        ASSERT_TRUE(listed) << plugin << "|" << command;
        EXPECT_EQ(listed->grant, grant) << plugin << "|" << command;
    }
}

TEST(GeneratedAuthority, ExactlyTheNinetyCommandsEachWithOneLocalMainEntry) {
    const auto& tables = generated().tables();
    std::vector<std::string> keys;
    for (const auto& row : tables.allowed) {
        keys.emplace_back(row.command);
        ASSERT_EQ(row.entries.size(), 1U) << row.command;
        const auto& entry = row.entries[0];
        EXPECT_EQ(entry.origin, frelt::OriginKind::local) << row.command;
        ASSERT_EQ(entry.window_patterns.size(), 1U) << row.command;
        EXPECT_EQ(entry.window_patterns[0], "main");
        EXPECT_TRUE(entry.webview_patterns.empty()) << row.command;
        EXPECT_FALSE(entry.scope.has_value()) << row.command;
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    auto expected = expected_allowed();
    ASSERT_EQ(expected.size(), 90U);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expected);
    EXPECT_EQ(keys.size(), 90U);
    EXPECT_TRUE(tables.denied.empty());
    EXPECT_TRUE(tables.command_scopes.empty());
    EXPECT_FALSE(tables.has_app_catalogue);
}

TEST(GeneratedAuthority, OneGlobalScopeForTheOpenerWithTheFourUrlsInOrder) {
    const auto& tables = generated().tables();
    ASSERT_EQ(tables.global_scopes.size(), 1U);
    EXPECT_EQ(tables.global_scopes[0].plugin, "opener");
    auto scope = generated().global_scope("opener");
    ASSERT_TRUE(scope);
    EXPECT_EQ(frelt::scope_values(scope->allow),
              (std::vector<Json>{Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}},
                                 Json{{"url", "http://*"}}, Json{{"url", "https://*"}}}));
    EXPECT_TRUE(scope->deny.empty());
    EXPECT_FALSE(generated().global_scope("window"));
}

// Every command of the shell, from the main window's own page: the 90 are
// admitted, every other one is refused.
TEST(GeneratedAuthority, EveryOtherShellCommandIsRefused) {
    auto allowed = expected_allowed();
    std::size_t admitted = 0;
    std::size_t refused = 0;
    for (const auto& plugin : frelt::k_shell_commands) {
        for (const auto& command : plugin.commands) {
            auto name = full_name(plugin.plugin, command.name);
            auto decision = generated().check(name, main_page(), "http://main.localhost");
            bool expected = allowed.contains(name);
            EXPECT_EQ(decision.verdict, expected ? AccessVerdict::admitted : AccessVerdict::refused)
                << name;
            (expected ? admitted : refused) += 1;
        }
    }
    EXPECT_EQ(admitted, 90U);
    EXPECT_EQ(refused, 162U - 90U);
}

TEST(GeneratedAuthority, SenderMustBeTheMainWindowOnTheLocalOrigin) {
    struct Case {
        CallSource source;
        bool admitted;
    };
    const std::vector<Case> cases{
        {{"http://main.localhost/", "main", "main"}, true},
        {{"http://main.localhost/deep/page.html?q#f", "main", "main"}, true},
        {{"http://main.localhost:80/", "main", "main"}, true},
        {{"https://main.localhost/", "main", "main"}, true},
        {{"HTTP://Main.LocalHost/", "main", "main"}, true},
        {{"http://main.localhost/", "main", "anything"}, true},  // no web-view patterns
        {{"http://evil.example/", "main", "main"}, false},
        {{"https://main.localhost.evil.example/", "main", "main"}, false},
        {{"http://main.localhost@evil.example/", "main", "main"}, false},
        {{"http://evil.example/http://main.localhost/", "main", "main"}, false},
        {{"http://main.localhost:8080/", "main", "main"}, false},
        {{"https://main.localhost:80/", "main", "main"}, false},
        {{"file:///index.html", "main", "main"}, false},
        {{"ftp://main.localhost/", "main", "main"}, false},
        {{"main.localhost", "main", "main"}, false},
        {{"", "main", "main"}, false},
        {{"http://main.localhost/", "other", "main"}, false},
        {{"http://main.localhost/", "Main", "Main"}, false},
        {{"http://main.localhost/", "main2", "main2"}, false},
        {{"http://main.localhost/", "", ""}, false},
    };
    for (const auto& c : cases) {
        auto decision = generated().check("plugin:app|version", c.source, "http://main.localhost");
        EXPECT_EQ(decision.verdict, c.admitted ? AccessVerdict::admitted : AccessVerdict::refused)
            << c.source.url << " " << c.source.window_label;
    }
}

TEST(LocalOrigin, ComparesSchemeHostAndPortOfBothForms) {
    struct Case {
        const char* url;
        const char* origin;
        bool local;
    };
    for (const auto& c : std::vector<Case>{
             {"http://127.0.0.1:41234/", "http://127.0.0.1:41234", true},
             {"https://127.0.0.1:41234/x", "http://127.0.0.1:41234", true},
             {"http://127.0.0.1/", "http://127.0.0.1:41234", false},
             {"http://127.0.0.1:41235/", "http://127.0.0.1:41234", false},
             {"http://localhost:41234/", "http://127.0.0.1:41234", false},
             {"http://[::1]:8080/", "http://[::1]:8080", true},
             {"http://[::1]/", "http://[::1]:8080", false},
             {"http://main.localhost:99999/", "http://main.localhost", false},
             {"http://main.localhost:/", "http://main.localhost", true},
             {"http://main.localhost\\@evil.example/", "http://main.localhost", true},
             {"http://evil.example\\@main.localhost/", "http://main.localhost", false},
             {"https://main.localhost:443/", "http://main.localhost", true},
             {"http://main.localhost/", "https://main.localhost", true},
         }) {
        EXPECT_EQ(frelt::is_local_url(c.url, c.origin), c.local) << c.url << " vs " << c.origin;
    }
}

TEST(GeneratedAuthority, RefusalAndNotFoundTextsThroughTheBridge) {
    struct Case {
        std::string command;
        std::string error;  // "" when the call is answered with a reply
    };
    const std::vector<Case> cases{
        {"plugin:app|version", ""},
        {"plugin:window|title", ""},
        {"plugin:window|inner_size", ""},
        {"plugin:window|close", "Command plugin:window|close not allowed by ACL"},
        {"plugin:window|set_title", "Command plugin:window|set_title not allowed by ACL"},
        {"plugin:window|create", "Command plugin:window|create not allowed by ACL"},
        {"plugin:opener|open_path", "Command plugin:opener|open_path not allowed by ACL"},
        {"plugin:App|version", "Command plugin:App|version not allowed by ACL"},
        {"plugin:app|Version", "Command plugin:app|Version not allowed by ACL"},
        {"plugin:window|TITLE", "Command plugin:window|TITLE not allowed by ACL"},
        {"plugin:app|version ", "Command plugin:app|version  not allowed by ACL"},
        {"plugin:nothing|at_all", "Command plugin:nothing|at_all not allowed by ACL"},
        {"plugin:", "Command plugin: not allowed by ACL"},
        {"app|version", "Command app|version not found"},
        {"Plugin:app|version", "Command Plugin:app|version not found"},
        {"plugin:webview|internal_toggle_devtools",
         "Command plugin:webview|internal_toggle_devtools not found"},
        // Admitted and answered by their plug-ins: here, for a missing argument.
        {"plugin:menu|new",
         "invalid args `kind` for command `new`: command new missing required key kind"},
        {"plugin:tray|get_by_id",
         "invalid args `id` for command `get_by_id`: command get_by_id missing required key id"},
        {"plugin:__FRELT_CHANNEL__|fetch", "Command plugin:__FRELT_CHANNEL__|fetch not found"},
    };
    for (const auto& c : cases) {
        TestApp app;
        auto answers = app.call(c.command, Json::object());
        ASSERT_EQ(answers.answers.size(), 1U) << c.command;
        if (c.error.empty()) {
            EXPECT_TRUE(answers.replied()) << c.command << ": " << answers.answers[0].payload;
        } else {
            EXPECT_EQ(answers.error(), c.error);
        }
    }
    // A refused sender gets the refusal, not the plug-in's answer.
    TestApp app;
    EXPECT_EQ(
        app.call("plugin:app|version", Json::object(), {"https://evil.example/", "main", "main"})
            .error(),
        "Command plugin:app|version not allowed by ACL");
    EXPECT_EQ(
        app.call("greet", Json{{"name", "x"}}, {"https://evil.example/", "other", "other"}).reply(),
        Json("Hello, x! You've been greeted from C++!"));
}

// The check's order on hand-made tables.
constexpr std::string_view k_main[] = {"main"};
constexpr std::string_view k_ma_star[] = {"ma*"};
constexpr std::string_view k_panel[] = {"panel-?"};
constexpr frelt::ResolvedEntry k_local_main[] = {
    {frelt::OriginKind::local, {}, k_main, {}, std::nullopt}};
constexpr frelt::ResolvedEntry k_mixed[] = {
    {frelt::OriginKind::remote, "https://*.example.com/*", k_ma_star, {}, std::nullopt},
    {frelt::OriginKind::local, {}, {}, k_panel, 3},
};
constexpr frelt::CommandEntries k_allowed[] = {
    {"plugin:a|both", k_local_main},
    {"plugin:a|mixed", k_mixed},
};
constexpr frelt::CommandEntries k_denied[] = {{"plugin:a|both", k_local_main}};

TEST(AuthorityCheck, DeniedFirstThenOriginThenWebviewOrWindowPatterns) {
    frelt::Authority authority(frelt::AuthorityTables{k_allowed, k_denied, {}, {}, false});
    constexpr std::string_view origin = "http://main.localhost";
    struct Case {
        const char* command;
        CallSource source;
        AccessVerdict verdict;
        std::size_t entries;
    };
    for (const auto& c : std::vector<Case>{
             {"plugin:a|both",
              {"http://main.localhost/", "main", "main"},
              AccessVerdict::refused,
              0},
             {"plugin:a|mixed",
              {"https://app.example.com/x", "mango", "w"},
              AccessVerdict::admitted,
              1},
             {"plugin:a|mixed", {"https://example.com/x", "mango", "w"}, AccessVerdict::refused, 0},
             {"plugin:a|mixed",
              {"https://app.example.com/x", "other", "w"},
              AccessVerdict::refused,
              0},
             {"plugin:a|mixed",
              {"http://main.localhost/", "other", "panel-1"},
              AccessVerdict::admitted,
              1},
             {"plugin:a|mixed",
              {"http://main.localhost/", "main", "panel-12"},
              AccessVerdict::refused,
              0},
             {"plugin:a|mixed",
              {"https://app.example.com/", "main", "panel-1"},
              AccessVerdict::admitted,
              1},
             {"plugin:__FRELT_CHANNEL__|fetch", {"", "", ""}, AccessVerdict::channel, 0},
             {"greet", {"", "", ""}, AccessVerdict::application, 0},
         }) {
        auto decision = authority.check(c.command, c.source, origin);
        EXPECT_EQ(decision.verdict, c.verdict) << c.command << " " << c.source.url;
        EXPECT_EQ(decision.entries.size(), c.entries) << c.command << " " << c.source.url;
    }
    auto local =
        authority.check("plugin:a|mixed", {"http://main.localhost/", "x", "panel-1"}, origin);
    ASSERT_EQ(local.entries.size(), 1U);
    EXPECT_EQ(local.entries[0]->scope, std::optional<std::uint32_t>(3));
}

TEST(Glob, WholeTextWithStarAndQuestionMark) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    for (const auto& c : std::vector<Case>{
             {"main", "main", true},
             {"main", "main2", false},
             {"main", "Main", false},
             {"*", "", true},
             {"ma*", "ma", true},
             {"m?in", "main", true},
             {"m?in", "min", false},
             {"http://*", "http://a/b?c", true},
             {"http://*", "https://a", false},
             {"mailto:*", "xmailto:a", false},
             {"*a*b*c", "xxaxxbxxc", true},
             {"*a*b*c", "xxaxxbxxcx", false},
             {"", "", true},
             {"", "a", false},
         }) {
        EXPECT_EQ(frelt::glob_match(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
    }
    // Many stars against a long miss stays quick.
    EXPECT_FALSE(frelt::glob_match("*a*a*a*a*a*a*a*a*b", std::string(5000, 'a')));
}

}  // namespace
