// The opener: which addresses it hands to the system, and how.
#include <gtest/gtest.h>

#include "bridge_fixtures.hpp"

namespace {

using bridge_test::TestApp;
using frelt::Json;

TEST(Opener, OpensOnlyAddressesInsideTheScope) {
    enum class Outcome { opens, outside_scope, not_a_url };
    struct Case {
        std::string url;
        Outcome outcome;
        std::string error = {};  // for not_a_url: the text after "opener: "
    };
    using namespace std::string_literals;
    const std::vector<Case> cases{
        {"https://example.com/", Outcome::opens},
        {"http://example.com/a?b=c#d", Outcome::opens},
        {"mailto:someone@example.com", Outcome::opens},
        {"tel:+1-555-0100", Outcome::opens},
        {"https://b\xc3\xbc"
         "cher.example/",
         Outcome::opens},
        // Passed on as it is, as one argument: nothing in it is interpreted.
        {"https://example.com/$(touch /tmp/x);`id`|rm -rf ~ \"' &", Outcome::opens},
        {"file:///etc/passwd", Outcome::outside_scope},
        {"javascript:alert(1)", Outcome::outside_scope},
        {"HTTPS://example.com/", Outcome::outside_scope},
        {"https:/example.com", Outcome::outside_scope},
        {"ftp://example.com/", Outcome::outside_scope},
        {"smb://server/share", Outcome::outside_scope},
        {"xhttps://example.com", Outcome::outside_scope},
        // What the scope would match is not what a launcher would read.
        {"http://\0nul/"s, Outcome::not_a_url,
         "the address holds a control character (0x00 at byte 7) and is not opened"},
        {"https://example.com/\0"s, Outcome::not_a_url,
         "the address holds a control character (0x00 at byte 20) and is not opened"},
        {"https://example.com/\n--new-window file:///etc/passwd", Outcome::not_a_url,
         "the address holds a control character (0x0A at byte 20) and is not opened"},
        {"https://exa\tmple.com/", Outcome::not_a_url,
         "the address holds a control character (0x09 at byte 11) and is not opened"},
        {"https://example.com/\x7f", Outcome::not_a_url,
         "the address holds a control character (0x7F at byte 20) and is not opened"},
        {"https://example.com/\xc2\x85", Outcome::not_a_url,
         "the address holds a control character (0xC2 at byte 20) and is not opened"},
        {"", Outcome::not_a_url, "`` is not an absolute URL"},
        {"/usr/bin/xterm", Outcome::not_a_url, "`/usr/bin/xterm` is not an absolute URL"},
        {"--help", Outcome::not_a_url, "`--help` is not an absolute URL"},
        {"example.com/https://x", Outcome::not_a_url,
         "`example.com/https://x` is not an absolute URL"},
        {"1https://example.com/", Outcome::not_a_url,
         "`1https://example.com/` is not an absolute URL"},
        {"https:", Outcome::not_a_url, "`https:` is not an absolute URL"},
        {"http://", Outcome::not_a_url, "`http://` is not an absolute URL"},
        {"https:///example.com", Outcome::opens},
        {"https://user@:443/", Outcome::not_a_url, "`https://user@:443/` is not an absolute URL"},
        {"https://?x", Outcome::not_a_url, "`https://?x` is not an absolute URL"},
    };
    for (const auto& c : cases) {
        TestApp app;
        auto answers = app.call("plugin:opener|open_url", Json{{"url", c.url}});
        switch (c.outcome) {
            case Outcome::opens:
                EXPECT_EQ(answers.reply(), Json(nullptr)) << c.url << ": " << answers.error();
                ASSERT_EQ(app.runtime.opened_urls, std::vector<std::string>{c.url});
                EXPECT_EQ(app.runtime.opened_with.at(0), std::nullopt);
                continue;
            case Outcome::outside_scope:
                EXPECT_EQ(answers.error(), "opener: `" + c.url +
                                               "` is outside the addresses this application may "
                                               "open");
                break;
            case Outcome::not_a_url:
                EXPECT_EQ(answers.error(), "opener: " + c.error) << c.url;
                break;
        }
        EXPECT_TRUE(app.runtime.opened_urls.empty()) << c.url;
    }
}

TEST(Opener, ArgumentsProgramChoiceAndLaunchFailures) {
    TestApp app;
    EXPECT_EQ(
        app.call("plugin:opener|open_url", Json::object()).error(),
        "invalid args `url` for command `open_url`: command open_url missing required key url");
    EXPECT_EQ(
        app.call("plugin:opener|open_url", Json{{"url", "https://a.example/"}, {"with", "sh"}})
            .error(),
        "opener: opening with a chosen program (`sh`) is not allowed; only the system's "
        "default handler is used");
    EXPECT_TRUE(app.runtime.opened_urls.empty());
    EXPECT_EQ(
        app.call("plugin:opener|open_url", Json{{"url", "https://a.example/"}, {"with", nullptr}})
            .reply(),
        Json(nullptr));

    app.runtime.launch_result = frelt::Error{"no handler for https"};
    EXPECT_EQ(app.call("plugin:opener|open_url", Json{{"url", "https://a.example/"}}).error(),
              "opener: no handler for https");
}

TEST(Opener, RevealTakesAListAndOpenPathIsRefused) {
    TestApp app;
    EXPECT_EQ(
        app.call("plugin:opener|reveal_item_in_dir", Json{{"paths", {"/tmp/a b", "/c"}}}).reply(),
        Json(nullptr));
    ASSERT_EQ(app.runtime.revealed.size(), 1U);
    EXPECT_EQ(app.runtime.revealed[0], (std::vector<std::filesystem::path>{"/tmp/a b", "/c"}));
    EXPECT_EQ(app.call("plugin:opener|reveal_item_in_dir", Json{{"paths", "/tmp/a"}}).error(),
              "invalid args `paths` for command `reveal_item_in_dir`: invalid type: string "
              "\"/tmp/a\", expected a sequence");
    EXPECT_EQ(app.call("plugin:opener|reveal_item_in_dir", Json{{"paths", Json::array()}}).error(),
              "opener: no path to reveal");
    for (const std::string relative : {"evil.html", "./evil.html", "../x", "a/b", "~/x"}) {
        EXPECT_EQ(
            app.call("plugin:opener|reveal_item_in_dir", Json{{"paths", {"/tmp/a", relative}}})
                .error(),
            "opener: `" + relative + "` is not an absolute path and cannot be revealed");
    }
    EXPECT_EQ(app.runtime.revealed.size(), 1U) << "a list with a relative path reveals nothing";
    EXPECT_EQ(app.call("plugin:opener|open_path", Json{{"path", "/tmp"}}).error(),
              "Command plugin:opener|open_path not allowed by ACL");
    EXPECT_TRUE(app.runtime.opened_paths.empty());
}

// The file manager answers in its own time: the call stays open meanwhile and
// gets the desktop's answer, once, when it comes.
TEST(Opener, RevealAnswersWhenTheDesktopHas) {
    TestApp app;
    app.runtime.hold_reveals = true;
    auto answers = std::make_shared<std::vector<frelt::InvokeAnswer>>();
    auto reveal = [&](const std::string& path) {
        app.app.invoke(
            Json{{"cmd", "plugin:opener|reveal_item_in_dir"}, {"args", {{"paths", {path}}}}}.dump(),
            bridge_test::main_page(),
            [answers](frelt::InvokeAnswer answer) { answers->push_back(std::move(answer)); });
    };
    reveal("/tmp/a");
    reveal("/tmp/b");
    EXPECT_TRUE(answers->empty());
    ASSERT_EQ(app.runtime.held_reveals.size(), 2U);
    app.runtime.held_reveals[1](frelt::Error{"cannot show `/tmp/b` in its folder"});
    app.runtime.held_reveals[0](frelt::Result<void>());
    ASSERT_EQ(answers->size(), 2U);
    EXPECT_EQ(answers->at(0).kind, frelt::InvokeAnswer::Kind::error);
    EXPECT_EQ(answers->at(0).payload, "opener: cannot show `/tmp/b` in its folder");
    EXPECT_EQ(answers->at(1).kind, frelt::InvokeAnswer::Kind::reply);
    EXPECT_EQ(answers->at(1).payload, "null");
}

}  // namespace
