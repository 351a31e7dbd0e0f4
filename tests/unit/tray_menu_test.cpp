// What a tray menu's items say to a dbusmenu client: labels where `_` marks a
// mnemonic, texts the bus can carry, and shortcuts in GDK's key names.
#include "frelt/gtk/tray_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frelt::Accelerator;
using frelt::parse_accelerator;

TEST(TrayMenuLabel, MnemonicsMarkedLiteralUnderscoresDoubledAndNulsReplaced) {
    struct Case {
        std::string text;
        std::string label;
    };
    const std::vector<Case> cases{
        {"my_file", "my__file"},
        {"&Show my_file", "_Show my__file"},
        {"A&&B", "A&B"},
        {"__", "____"},
        {"plain", "plain"},
        {"", ""},
        {std::string("a\0b", 3),
         "a\xEF\xBF\xBD"
         "b"},
        {std::string("_\0", 2), "__\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frelt::gtk::dbusmenu_label(c.text), c.label) << c.text;
    }
}

// One rule for every text the tray sends (titles, tooltips, item texts):
// nothing the page typed acts on the desktop's text as a control.
TEST(TrayText, ControlsAndBidiOverridesBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string sent;
    };
    const std::vector<Case> cases{
        {"plain text", "plain text"},
        {"two\nlines\tand a tab", "two\nlines\tand a tab"},
        {std::string("a\0b", 3), "a" + fffd + "b"},
        {"ring\a", "ring" + fffd},
        {"\x1b[31mred", fffd + "[31mred"},
        {"cr\rlf", "cr" + fffd + "lf"},
        {"\x1f\x7f", fffd + fffd},
        {"c1 \xC2\x80 \xC2\x9B \xC2\x9F", "c1 " + fffd + " " + fffd + " " + fffd},
        {"\xE2\x80\xAE"
         "txt.exe",
         fffd + "txt.exe"},  // RLO
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", fffd + fffd + fffd + fffd},
        {"\xE2\x81\xA6"
         "x"
         "\xE2\x81\xA9",
         fffd + "x" + fffd},  // LRI ... PDI
        // Neighbours that are text, kept as typed: NBSP, e-acute, LRM, en dash,
        // the word joiner, an emoji.
        {"\xC2\xA0\xC3\xA9\xE2\x80\x8E\xE2\x80\x93\xE2\x81\xA0\xF0\x9F\x99\x82",
         "\xC2\xA0\xC3\xA9\xE2\x80\x8E\xE2\x80\x93\xE2\x81\xA0\xF0\x9F\x99\x82"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frelt::gtk::desktop_text(c.text), c.sent) << c.text;
        // A menu item's label takes the same rule.
        EXPECT_EQ(frelt::gtk::dbusmenu_label(c.text), frelt::gtk::desktop_text(c.text)) << c.text;
    }
}

TEST(TrayMenuShortcut, KeysTakeGdkNames) {
    struct Case {
        const char* accelerator;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases{
        {"Ctrl+Enter", {"Control", "Return"}},
        {"Ctrl+Shift+PageUp", {"Control", "Shift", "Page_Up"}},
        {"Alt+PageDown", {"Alt", "Page_Down"}},
        {"Ctrl+Backspace", {"Control", "BackSpace"}},
        {"Ctrl+K", {"Control", "k"}},
        {"Super+Period", {"Super", "period"}},
        {"Ctrl+Alt+Shift+Super+F12", {"Control", "Alt", "Shift", "Super", "F12"}},
        {"Alt+F4", {"Alt", "F4"}},
        {"Ctrl+7", {"Control", "7"}},
    };
    for (const auto& c : cases) {
        auto parsed = parse_accelerator(c.accelerator);
        ASSERT_TRUE(parsed) << c.accelerator;
        EXPECT_EQ(frelt::gtk::dbusmenu_shortcut(*parsed), c.keys) << c.accelerator;
    }
}

}  // namespace
