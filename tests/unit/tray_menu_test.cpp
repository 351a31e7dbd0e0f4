// What a tray menu's items say to a dbusmenu client: labels where `_` marks a
// mnemonic, texts the bus can carry, shortcuts in GDK's key names, icons as
// PNG files a menu can use, and the largest menu's layout still answered.
#include "frelt/gtk/tray_menu.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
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

// A tray menu served on a session bus of the test's own, read back as a
// dbusmenu client reads it.
class TrayMenuOnBus : public ::testing::Test {
protected:
    void SetUp() override {
        m_bus = frelt::gtk::GObjectPtr<GTestDBus>::adopt(g_test_dbus_new(G_TEST_DBUS_NONE));
        g_test_dbus_up(m_bus.get());
        m_connection = frelt::gtk::GObjectPtr<GDBusConnection>::adopt(
            g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
        ASSERT_TRUE(m_connection);
        g_dbus_connection_set_exit_on_close(m_connection.get(), FALSE);
        m_menu = std::make_unique<frelt::gtk::TrayMenu>(k_path,
                                                        std::make_shared<frelt::gtk::ItemChosen>());
    }
    void TearDown() override {
        m_menu.reset();
        m_connection = {};
        g_test_dbus_down(m_bus.get());
    }

    void show(const frelt::MenuView& menu) {
        m_menu->show(menu);
        while (g_main_context_iteration(nullptr, FALSE) != FALSE) {
        }
    }
    // The answer to a dbusmenu call, or null with the error's text in `error`.
    // The menu answers on this thread's loop, which runs meanwhile.
    GVariant* call(const char* method, GVariant* arguments, std::string* error = nullptr) {
        struct Answer {
            bool done = false;
            GVariant* reply = nullptr;
            GError* failure = nullptr;
        } answer;
        g_dbus_connection_call(
            m_connection.get(), g_dbus_connection_get_unique_name(m_connection.get()), k_path,
            "com.canonical.dbusmenu", method, arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, 60000,
            nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto& got = *static_cast<Answer*>(data);
                got.reply =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &got.failure);
                got.done = true;
            },
            &answer);
        while (!answer.done) {
            g_main_context_iteration(nullptr, TRUE);
        }
        if (answer.failure != nullptr) {
            if (error != nullptr) {
                *error = answer.failure->message;
            }
            g_error_free(answer.failure);
        }
        return answer.reply;
    }
    // The item's icon as the PNG file a client decodes: its size and first pixel.
    struct Shown {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixel;
    };
    std::optional<Shown> icon_of(std::uint32_t key) {
        auto reply = frelt::gtk::GVariantRef::adopt(
            call("GetProperty", g_variant_new("(is)", key, "icon-data")));
        if (!reply) {
            return std::nullopt;
        }
        auto value = frelt::gtk::GVariantRef::adopt(g_variant_get_child_value(reply.get(), 0));
        auto icon = frelt::gtk::GVariantRef::adopt(g_variant_get_variant(value.get()));
        gsize size = 0;
        const auto* bytes =
            static_cast<const guchar*>(g_variant_get_fixed_array(icon.get(), &size, 1));
        auto loader = frelt::gtk::GObjectPtr<GdkPixbufLoader>::adopt(
            gdk_pixbuf_loader_new_with_type("png", nullptr));
        gdk_pixbuf_loader_write(loader.get(), bytes, size, nullptr);
        gdk_pixbuf_loader_close(loader.get(), nullptr);
        GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
        Shown shown;
        if (pixbuf != nullptr) {
            const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
            shown = {gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf),
                     std::vector<std::uint8_t>(pixels, pixels + 3)};
        }
        return shown;
    }

    static constexpr const char* k_path = "/org/frelt/TrayMenuTest";
    frelt::gtk::GObjectPtr<GTestDBus> m_bus;
    frelt::gtk::GObjectPtr<GDBusConnection> m_connection;
    std::unique_ptr<frelt::gtk::TrayMenu> m_menu;
};

frelt::MenuEntry icon_item(std::uint32_t key, std::shared_ptr<const frelt::RgbaImage> icon) {
    frelt::MenuEntry entry;
    entry.kind = frelt::MenuItemKind::icon;
    entry.key = key;
    entry.text = "Item " + std::to_string(key);
    entry.icon = std::move(icon);
    return entry;
}

TEST_F(TrayMenuOnBus, AnItemsIconFollowsTheImageItShows) {
    auto red = std::make_shared<const frelt::RgbaImage>(filled(16, 16, {255, 0, 0, 255}));
    auto blue = std::make_shared<const frelt::RgbaImage>(filled(16, 16, {0, 0, 255, 255}));
    auto large = std::make_shared<const frelt::RgbaImage>(filled(2048, 1024, {0, 255, 0, 255}));
    using Pixel = std::vector<std::uint8_t>;
    struct Step {
        std::shared_ptr<const frelt::RgbaImage> first;   // item 1's
        std::shared_ptr<const frelt::RgbaImage> second;  // item 2's
        std::optional<Pixel> first_shows;
        std::optional<Pixel> second_shows;
    };
    const std::vector<Step> steps{
        {red, red, Pixel{255, 0, 0}, Pixel{255, 0, 0}},
        {red, blue, Pixel{255, 0, 0}, Pixel{0, 0, 255}},  // the other keeps its own
        {blue, red, Pixel{0, 0, 255}, Pixel{255, 0, 0}},
        {nullptr, red, std::nullopt, Pixel{255, 0, 0}},  // taken away
        {red, red, Pixel{255, 0, 0}, Pixel{255, 0, 0}},  // and given back
    };
    for (std::size_t at = 0; at < steps.size(); ++at) {
        const auto& step = steps[at];
        show({{icon_item(1, step.first), icon_item(2, step.second)}});
        const auto first = icon_of(1);
        const auto second = icon_of(2);
        EXPECT_EQ(first && first->width > 0, step.first_shows.has_value()) << at;
        if (first && step.first_shows) {
            EXPECT_EQ(first->pixel, *step.first_shows) << at;
        }
        ASSERT_TRUE(second) << at;
        EXPECT_EQ(second->pixel, *step.second_shows) << at;
    }
    // An icon larger than a menu draws reaches the client scaled, its shape kept.
    show({{icon_item(1, large)}});
    const auto shown = icon_of(1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 64);
    EXPECT_EQ(shown->height, 32);
    EXPECT_EQ(shown->pixel, (Pixel{0, 255, 0}));
}

// The most a page may put in one tray menu: 1000 items, texts of 4096 bytes
// that each grow threefold on the bus (controls sent as U+FFFD), every item
// with an icon of its own that no PNG file compresses, 128x128 so that all
// of them fit the page's pixel budget. Its whole layout is one answer, well
// within what one bus message may carry.
TEST_F(TrayMenuOnBus, TheLargestMenusLayoutIsAnswered) {
    std::mt19937 noise(7);
    frelt::MenuEntry sub;
    sub.kind = frelt::MenuItemKind::submenu;
    sub.key = 1;
    sub.text = std::string(4096, '\a');
    for (std::uint32_t key = 2; key <= 1000; ++key) {
        frelt::RgbaImage image{128, 128, std::vector<std::uint8_t>(std::size_t{128} * 128 * 4)};
        for (auto& byte : image.rgba) {
            byte = static_cast<std::uint8_t>(noise());
        }
        auto entry = icon_item(key, std::make_shared<const frelt::RgbaImage>(std::move(image)));
        entry.text = std::string(4096, '\a');
        sub.children.push_back(std::move(entry));
    }
    show({{sub}});
    std::string error;
    auto reply = frelt::gtk::GVariantRef::adopt(
        call("GetLayout", g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), &error));
    ASSERT_TRUE(reply) << error;
    const gsize size = g_variant_get_size(reply.get());
    std::printf("the largest tray menu's layout: %.1f MiB\n", double(size) / (1 << 20));
    EXPECT_GT(size, std::size_t{1000} * 4096 * 3);
    EXPECT_LT(size, std::size_t{64} << 20);  // half what one bus message may carry
}

}  // namespace
