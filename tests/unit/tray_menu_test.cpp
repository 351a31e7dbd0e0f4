// What a tray menu's items say to a dbusmenu client: labels where `_` marks a
// mnemonic, texts the bus can carry, and shortcuts in GDK's key names.
#include "frelt/gtk/tray_menu.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frelt/gtk/tray_pixmap.hpp"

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

frelt::RgbaImage filled(std::uint32_t width, std::uint32_t height,
                        std::vector<std::uint8_t> pixel) {
    frelt::RgbaImage image{width, height, {}};
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
        image.rgba.insert(image.rgba.end(), pixel.begin(), pixel.end());
    }
    return image;
}

// What a host is sent as the icon: ARGB in network order, at most the
// largest side a panel can use, the icon's shape kept.
TEST(TrayPixmap, IconsReachTheHostAsArgbNoLargerThanAPanelUses) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::int32_t sent_width;
        std::int32_t sent_height;
    };
    const std::vector<Case> cases{
        {16, 16, 16, 16},       {256, 256, 256, 256}, {257, 257, 256, 256}, {2048, 2048, 256, 256},
        {2048, 1024, 256, 128}, {100, 3000, 8, 256},  {4096, 1, 256, 1},
    };
    for (const auto& c : cases) {
        const auto pixmap =
            frelt::gtk::tray_pixmap(filled(c.width, c.height, {0x10, 0x20, 0x30, 0xFF}));
        EXPECT_EQ(pixmap.width, c.sent_width) << c.width << "x" << c.height;
        EXPECT_EQ(pixmap.height, c.sent_height) << c.width << "x" << c.height;
        ASSERT_EQ(pixmap.argb.size(), std::size_t(c.sent_width) * c.sent_height * 4);
        // A flat colour stays that colour, scaled or not.
        EXPECT_EQ(pixmap.argb.substr(0, 4), "\xFF\x10\x20\x30");
        EXPECT_EQ(pixmap.argb.substr(pixmap.argb.size() - 4), "\xFF\x10\x20\x30");
    }
    // Each pixel in its place: rows from the top, RGBA turned to ARGB.
    const frelt::RgbaImage two{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(frelt::gtk::tray_pixmap(two).argb, std::string("\x04\x01\x02\x03\x08\x05\x06\x07"));
    // An image that is not whole sends no pixmap.
    EXPECT_EQ(frelt::gtk::tray_pixmap({2, 2, {1, 2, 3}}).width, 0);
    EXPECT_EQ(frelt::gtk::tray_pixmap({0, 0, {}}).width, 0);
}

}  // namespace
