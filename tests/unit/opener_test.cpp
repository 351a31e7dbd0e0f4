// The opener: which addresses it hands to the system, and how.
#include <gtest/gtest.h>

#include "bridge_fixtures.hpp"

namespace {

using bridge_test::TestApp;
using frelt::Json;

TEST(Opener, OpensOnlyAddressesInsideTheScope) {
    struct Case {
        std::string url;
        bool opens;
    };
    const std::vector<Case> cases{
        {"https://example.com/", true},
        {"http://example.com/a?b=c#d", true},
        {"mailto:someone@example.com", true},
        {"tel:+1-555-0100", true},
        // Passed on as it is, as one argument: nothing in it is interpreted.
        {"https://example.com/$(touch /tmp/x);`id`|rm -rf ~ \"' &", true},
        {"https://example.com/\n--new-window file:///etc/passwd", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://example.com/", false},
        {"https:/example.com", false},
        {"ftp://example.com/", false},
        {"smb://server/share", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"xhttps://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        TestApp app;
        auto answers = app.call("plugin:opener|open_url", Json{{"url", c.url}});
        if (c.opens) {
            EXPECT_EQ(answers.reply(), Json(nullptr)) << c.url << ": " << answers.error();
            ASSERT_EQ(app.runtime.opened_urls, std::vector<std::string>{c.url});
            EXPECT_EQ(app.runtime.opened_with.at(0), std::nullopt);
        } else {
            EXPECT_EQ(answers.error(),
                      "opener: `" + c.url + "` is outside the addresses this application may open");
            EXPECT_TRUE(app.runtime.opened_urls.empty()) << c.url;
        }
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
    EXPECT_EQ(app.call("plugin:opener|open_path", Json{{"path", "/tmp"}}).error(),
              "Command plugin:opener|open_path not allowed by ACL");
    EXPECT_TRUE(app.runtime.opened_paths.empty());
}

}  // namespace
