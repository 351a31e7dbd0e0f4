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
