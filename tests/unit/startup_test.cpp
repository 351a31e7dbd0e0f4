// The generated context: every configured value, the semantic version, the
// package-kind marker and the default window icon.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "frelt/core/package_kind.hpp"
#include "frelt/core/semver.hpp"
#include "frelt/tools/inputs/window_config_json.hpp"
#include "generated.hpp"

namespace {

using frelt::Json;

const frelt::Context& context() {
    static const frelt::Context built = app_generated::generate_context();
    return built;
}

TEST(GeneratedContext, IdentityAndPackage) {
    const auto& config = context().config;
    EXPECT_EQ(config.product_name, "vorle");
    EXPECT_EQ(config.version, "0.1.0");
    EXPECT_FALSE(config.schema.has_value());
    EXPECT_FALSE(config.main_binary_name.has_value());
    // Three labels, 18 characters, the product name last.
    EXPECT_EQ(config.identifier.size(), 18U);
    EXPECT_EQ(std::count(config.identifier.begin(), config.identifier.end(), '.'), 2);
    EXPECT_TRUE(config.identifier.ends_with(".vorle"));
    EXPECT_TRUE(config.plugins.empty());

    const auto& package = context().package;
    EXPECT_EQ(package.name, "vorle");
    EXPECT_EQ(package.version, (frelt::SemVer{0, 1, 0, "", ""}));
    EXPECT_EQ(package.authors, "you");
    EXPECT_EQ(package.description.size(), 11U);
    EXPECT_EQ(package.package_name, "vorle");
}

TEST(GeneratedContext, SecurityBuildAndPackaging) {
    const auto& config = context().config;
    EXPECT_TRUE(config.app.global_api);
    EXPECT_FALSE(config.app.tray_icon);
    const auto& security = config.app.security;
    EXPECT_FALSE(security.csp.has_value());
    EXPECT_FALSE(security.dev_csp.has_value());
    EXPECT_FALSE(security.freeze_prototype);
    EXPECT_FALSE(security.disable_csp_modification);
    EXPECT_FALSE(security.asset_protocol.enabled);
    EXPECT_TRUE(security.asset_protocol.scope.empty());
    EXPECT_EQ(security.pattern, frelt::BridgePattern::brownfield);
    EXPECT_TRUE(security.capabilities.empty());
    EXPECT_TRUE(security.headers.empty());
    EXPECT_EQ(config.build.frontend_dir, "../src");
    EXPECT_FALSE(config.build.dev_url.has_value());
    EXPECT_FALSE(config.build.features.has_value());
    EXPECT_FALSE(config.build.remove_unused_commands);
    EXPECT_EQ(
        config.packaging.icons,
        (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                  "icons/icon.icns", "icons/icon.ico"}));
}

// The one window record, key by key in declaration order.
TEST(GeneratedContext, WindowRecord) {
    ASSERT_EQ(context().config.app.windows.size(), 1U);
    auto json = frelt::window_config_to_json(context().config.app.windows[0]);
    auto expected = Json::parse(R"({
        "label": "main", "create": true, "url": {"app": "index.html"}, "userAgent": null,
        "dragDropEnabled": true, "center": false, "x": null, "y": null,
        "width": 800.0, "height": 600.0, "minWidth": null, "minHeight": null,
        "maxWidth": null, "maxHeight": null, "preventOverflow": null,
        "resizable": true, "maximizable": true, "minimizable": true, "closable": true,
        "title": "vorle", "fullscreen": false, "focus": true, "focusable": true,
        "transparent": false, "maximized": false, "visible": true, "decorations": true,
        "alwaysOnBottom": false, "alwaysOnTop": false, "visibleOnAllWorkspaces": false,
        "contentProtected": false, "skipTaskbar": false, "windowClassname": null,
        "theme": null, "titleBarStyle": "visible", "trafficLightPosition": null,
        "hiddenTitle": false, "acceptFirstMouse": false, "tabbingIdentifier": null,
        "additionalBrowserArgs": null, "shadow": true, "windowEffects": null,
        "incognito": false, "parent": null, "proxyUrl": null, "zoomHotkeysEnabled": false,
        "browserExtensionsEnabled": false, "useHttpsScheme": false, "devtools": null,
        "backgroundColor": null, "backgroundThrottling": null, "javascriptDisabled": false,
        "allowLinkPreview": true, "disableInputAccessoryView": false, "dataDirectory": null,
        "dataStoreIdentifier": null, "scrollBarStyle": "default"})");
    std::vector<std::string> keys;
    std::vector<std::string> expected_keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    for (const auto& [key, value] : expected.items()) {
        expected_keys.push_back(key);
    }
    EXPECT_EQ(keys, expected_keys);
    EXPECT_EQ(json, expected);
}

// A record read back from its own JSON view is the same record.
TEST(WindowConfigJson, RoundTripsAndNamesBadFields) {
    frelt::WindowConfig window;
    window.x = 12.5;
    window.theme = frelt::Theme::dark;
    window.prevent_overflow = frelt::LogicalSize{4, 8};
    window.background_color = frelt::Color{1, 2, 3, 4};
    auto read = frelt::window_config_from_json(frelt::window_config_to_json(window), "w");
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, window);

    struct Case {
        const char* json;
        const char* error;
    };
    for (const auto& c : std::vector<Case>{
             {R"({"width": "800"})", "w.width: expected a number"},
             {R"({"titel": "x"})", "w.titel: unknown field"},
             {R"({"theme": "blue"})", "w.theme: expected one of \"light\" \"dark\""},
             {R"({"backgroundColor": [1, 2, 300, 4]})",
              "w.backgroundColor[2]: expected a byte (0 to 255)"},
             {R"([])", "w: expected an object"},
         }) {
        auto result = frelt::window_config_from_json(Json::parse(c.json), "w");
        ASSERT_FALSE(result) << c.json;
        EXPECT_EQ(result.error().message, c.error);
    }
}

// The keys documented as without effect are keys of the record, each once.
TEST(WindowConfigJson, KeysWithoutEffectAreRecordKeys) {
    frelt::WindowConfig window;
    std::set<std::string_view> keys;
    frelt::visit_window_fields(window, [&](const char* key, const auto&) { keys.insert(key); });
    std::set<std::string_view> listed;
    for (auto key : frelt::window_keys_without_effect()) {
        EXPECT_TRUE(keys.contains(key)) << key;
        EXPECT_TRUE(listed.insert(key).second) << key;
    }
    // Keys the backends do read stay off the list.
    for (std::string_view read : {"title", "width", "useHttpsScheme", "devtools", "theme"}) {
        EXPECT_FALSE(listed.contains(read)) << read;
    }
}

TEST(SemVer, ParsesAndRejects) {
    auto parsed = frelt::parse_semver("1.22.333-rc.1+build.7");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (frelt::SemVer{1, 22, 333, "rc.1", "build.7"}));
    for (const char* bad : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-01",
                            "1.2.3+", "1..3", "-1.2.3", "1.2.3-a..b"}) {
        EXPECT_FALSE(frelt::parse_semver(bad)) << bad;
    }
}

TEST(PackageKind, MarkerTable) {
    using frelt::PackageKind;
    struct Case {
        std::string_view marker;
        std::optional<PackageKind> kind;
    };
    for (const auto& c : std::vector<Case>{{"DEB", PackageKind::deb},
                                           {"RPM", PackageKind::rpm},
                                           {"APP", PackageKind::appimage},
                                           {"MSI", PackageKind::msi},
                                           {"NSS", PackageKind::nsis},
                                           {"msi", std::nullopt},
                                           {"Deb", std::nullopt},
                                           {"", std::nullopt},
                                           {"MSIX", std::nullopt},
                                           {"MS", std::nullopt},
                                           {std::string_view("MS\0", 3), std::nullopt},
                                           {"NSIS", std::nullopt},
                                           {"DMG", std::nullopt}}) {
        EXPECT_EQ(frelt::package_kind_from_marker(c.marker), c.kind) << c.marker;
    }
    EXPECT_EQ(frelt::package_kind_name(PackageKind::appimage), "appimage");
    EXPECT_EQ(frelt::package_kind_name(PackageKind::nsis), "nsis");
}

TEST(GeneratedContext, DefaultWindowIcon) {
    const auto& icon = context().default_window_icon;
    EXPECT_EQ(icon.width, 256U);
    EXPECT_EQ(icon.height, 256U);
    EXPECT_EQ(icon.rgba.size(), 262144U);
}

// The executable carries the pixels packed: unpacked they are the icon file's
// own, byte for byte.
TEST(GeneratedContext, DefaultWindowIconIsTheIconFilesPixels) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, VORLE_ICON_PNG), 0) << image.message;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
    const auto& icon = context().default_window_icon;
    ASSERT_EQ(icon.rgba.size(), pixels.size());
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), icon.rgba.begin()));
}

}  // namespace
