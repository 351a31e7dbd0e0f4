// Paths from a page reach the system as C strings: one with a NUL or another
// control character is refused by the argument reader, before any command
// uses it, whichever plug-in it is for.
#include <gtest/gtest.h>

#include "bridge_fixtures.hpp"
#include "frelt/core/platform/file.hpp"

namespace {

using bridge_test::TestApp;
using frelt::Json;
using namespace std::string_literals;

TEST(PathArguments, AControlCharacterIsRefusedBeforeUse) {
    const std::string icon = VORLE_ICON_32;
    struct Case {
        std::string command;
        std::string key;
        Json args;
        std::string control;  // how the error names the character
    };
    const std::vector<Case> cases{
        {"opener|reveal_item_in_dir",
         "paths",
         {{"paths", {"/tmp/secret.txt\0.png"s}}},
         "0x00 at byte 15"},
        {"opener|reveal_item_in_dir",
         "paths",
         {{"paths", {"/tmp/a", "/tmp/b\n/etc"}}},
         "0x0A at byte 6"},
        {"image|from_path",
         "path",
         {{"path", icon + "\0x"s}},
         "0x00 at byte " + std::to_string(icon.size())},
        {"image|from_path", "path", {{"path", "\x1b[2J.png"}}, "0x1B at byte 0"},
        {"path|normalize", "path", {{"path", "a\x7f"}}, "0x7F at byte 1"},
        {"path|dirname", "path", {{"path", "/a/\xc2\x85/b"}}, "0xC2 at byte 3"},
        {"path|extname", "path", {{"path", "a.png\0.txt"s}}, "0x00 at byte 5"},
        {"path|basename", "path", {{"path", "a\tb"}}, "0x09 at byte 1"},
        {"path|is_absolute", "path", {{"path", "\r/x"}}, "0x0D at byte 0"},
        {"path|join", "paths", {{"paths", {"a", "b\0c"s}}}, "0x00 at byte 1"},
        {"path|resolve", "paths", {{"paths", {"\0"s}}}, "0x00 at byte 0"},
        {"path|resolve_directory",
         "path",
         {{"directory", "home"}, {"path", "x\0y"s}},
         "0x00 at byte 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " " + c.args.dump(-1, ' ', false, Json::error_handler_t::replace));
        TestApp app;
        auto bar = c.command.find('|');
        EXPECT_EQ(app.call("plugin:" + c.command, c.args).error(),
                  "invalid args `" + c.key + "` for command `" + c.command.substr(bar + 1) +
                      "`: the path holds a control character (" + c.control + ") and is not used");
        EXPECT_TRUE(app.runtime.revealed.empty());
    }
    // The same paths without the character are used as before.
    TestApp app;
    EXPECT_TRUE(app.call("plugin:image|from_path", Json{{"path", icon}}).replied());
    EXPECT_TRUE(app.call("plugin:opener|reveal_item_in_dir", Json{{"paths", {"/tmp/secret.txt"}}})
                    .replied());
    EXPECT_EQ(app.call("plugin:path|basename", Json{{"path", "/a/b\xc3\xa9"}}).reply(),
              Json("b\xc3\xa9"));
}

// A path longer than the system takes is refused before any command uses it
// (a reveal of 30 MiB once reached the session bus and cost the host its
// connection), and no error echoes more than a short prefix of what was sent.
TEST(PathArguments, APathLongerThanTheSystemTakesIsRefusedAndQuotedShort) {
    const std::size_t most = frelt::platform::k_max_path_bytes;
    const std::string longest = "/tmp/" + std::string(most - 5, 'a');
    const std::string huge = "/tmp/" + std::string(30U << 20, '%');
    const std::string too_long = longest + "a";
    const std::string bound_error = "the path is " + std::to_string(most + 1) +
                                    " bytes long, more than the " + std::to_string(most) +
                                    " this system takes, and is not used";
    struct Case {
        std::string command;
        std::string key;
        Json args;
        std::string problem;
    };
    const std::vector<Case> cases{
        {"opener|reveal_item_in_dir", "paths", {{"paths", {"/tmp/a", too_long}}}, bound_error},
        {"opener|reveal_item_in_dir",
         "paths",
         {{"paths", {huge}}},
         "the path is " + std::to_string(huge.size()) + " bytes long, more than the " +
             std::to_string(most) + " this system takes, and is not used"},
        {"image|from_path", "path", {{"path", too_long}}, bound_error},
        {"path|basename", "path", {{"path", too_long}}, bound_error},
        {"path|join", "paths", {{"paths", {"a", too_long}}}, bound_error},
        // A value of the wrong type is quoted by its first bytes and its size.
        {"opener|reveal_item_in_dir",
         "paths",
         {{"paths", huge}},
         "invalid type: string \"/tmp/" + std::string(59, '%') + "\"\u2026 (" +
             std::to_string(huge.size()) + " bytes), expected a sequence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " " + c.problem.substr(0, 80));
        TestApp app;
        auto bar = c.command.find('|');
        EXPECT_EQ(app.call("plugin:" + c.command, c.args).error(),
                  "invalid args `" + c.key + "` for command `" + c.command.substr(bar + 1) +
                      "`: " + c.problem);
        EXPECT_TRUE(app.runtime.revealed.empty());
    }
    // The longest path the system takes is used; a relative one as long is
    // named by its first bytes only.
    TestApp app;
    EXPECT_TRUE(app.call("plugin:opener|reveal_item_in_dir", Json{{"paths", {longest}}}).replied());
    EXPECT_EQ(app.runtime.revealed.size(), 1U);
    const std::string relative(most, 'r');
    EXPECT_EQ(app.call("plugin:opener|reveal_item_in_dir", Json{{"paths", {relative}}}).error(),
              "opener: `" + std::string(64, 'r') + "\u2026 (" + std::to_string(most) +
                  " bytes)` is not an absolute path and cannot be revealed");
}

}  // namespace
