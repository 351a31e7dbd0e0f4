// Permission catalogues and the build-time resolution of capability files.
#include "frelt/tools/inputs/capability.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frelt/tools/gen/emitters.hpp"
#include "frelt/tools/inputs/catalogues.hpp"

namespace {

using frelt::Json;

const frelt::Catalogue& catalogue(const std::vector<frelt::Catalogue>& all, std::string_view key) {
    for (const auto& c : all) {
        if (c.key == key) {
            return c;
        }
    }
    throw std::runtime_error("no catalogue " + std::string(key));
}

TEST(Catalogues, ElevenNamespacesWithDerivedPermissions) {
    auto all = frelt::builtin_catalogues();
    std::vector<std::string> keys;
    keys.reserve(all.size());
    for (const auto& c : all) {
        keys.push_back(c.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                        "core:resources", "core:tray", "core:webview", "core:window", "opener"}));
    EXPECT_TRUE(catalogue(all, "core").permissions.empty());
    EXPECT_EQ(catalogue(all, "core").default_set.permissions.size(), 9U);

    struct Case {
        const char* key;
        std::size_t commands;
        std::size_t defaults;
    };
    for (const auto& c : std::vector<Case>{{"core:app", 14, 7},
                                           {"core:event", 4, 4},
                                           {"core:image", 5, 5},
                                           {"core:menu", 22, 22},
                                           {"core:path", 8, 8},
                                           {"core:resources", 1, 1},
                                           {"core:tray", 11, 11},
                                           {"core:webview", 18, 4},
                                           {"core:window", 76, 26},
                                           {"opener", 3, 3}}) {
        const auto& cat = catalogue(all, c.key);
        bool opener = cat.key == "opener";
        EXPECT_EQ(cat.permissions.size(), 2 * c.commands + (opener ? 1 : 0)) << c.key;
        EXPECT_EQ(cat.default_set.identifier, "default");
        EXPECT_TRUE(cat.default_set.description.empty());
        EXPECT_EQ(cat.default_set.permissions.size(), c.defaults) << c.key;
        for (const auto& [id, permission] : cat.permissions) {
            EXPECT_EQ(id, permission.identifier);
            if (id == "allow-default-urls") {
                continue;
            }
            bool allow = id.starts_with("allow-");
            const auto& commands = allow ? permission.commands_allowed : permission.commands_denied;
            ASSERT_EQ(commands.size(), 1U) << id;
            EXPECT_EQ(id, (allow ? "allow-" : "deny-") + frelt::permission_suffix(commands[0]));
            EXPECT_TRUE((allow ? permission.commands_denied : permission.commands_allowed).empty());
            EXPECT_FALSE(permission.scope_allow || permission.scope_deny) << id;
        }
    }
    const auto& app = catalogue(all, "core:app");
    EXPECT_EQ(app.permissions.at("deny-set-dock-visibility").commands_denied,
              std::vector<std::string>{"set_dock_visibility"});
    const auto& opener = catalogue(all, "opener");
    EXPECT_EQ(opener.default_set.permissions,
              (std::vector<std::string>{"allow-open-url", "allow-reveal-item-in-dir",
                                        "allow-default-urls"}));
    const auto& urls = opener.permissions.at("allow-default-urls");
    EXPECT_TRUE(urls.commands_allowed.empty());
    EXPECT_EQ(*urls.scope_allow,
              (std::vector<Json>{Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}},
                                 Json{{"url", "http://*"}}, Json{{"url", "https://*"}}}));
    EXPECT_FALSE(urls.scope_deny);
}

frelt::Result<frelt::ResolvedCapabilities> resolve(const char* json) {
    auto capability = frelt::read_capability(Json::parse(json), "cap.json");
    if (!capability) {
        return capability.error();
    }
    auto catalogues = frelt::builtin_catalogues();
    std::vector<frelt::Capability> list{*capability};
    return frelt::resolve_capabilities(list, catalogues);
}

TEST(Capabilities, BadFilesNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* error;
    };
    for (
        const auto& c : std::vector<Case>{
            {R"([])", "cap.json: expected a JSON object"},
            {R"({"identifier": "d", "windows": "main", "permissions": []})",
             "cap.json: windows: expected a list of strings"},
            {R"({"identifier": "d", "windows": ["main", 3], "permissions": []})",
             "cap.json: windows[1]: expected a non-empty string"},
            {R"({"identifier": "d", "windows": ["main"], "permissions": [], "local": "yes"})",
             "cap.json: local: expected true or false"},
            {R"({"identifier": "d", "windows": ["main"], "permissions": [], "platforms": []})",
             "cap.json: platforms: unknown field"},
            {R"({"windows": ["main"], "permissions": []})",
             "cap.json: identifier: a capability needs a non-empty identifier"},
            {R"({"identifier": "d", "permissions": []})",
             "cap.json: windows: name at least one window or web-view pattern"},
            {R"({"identifier": "d", "windows": ["main"], "local": false, "permissions": []})",
             "cap.json: local: a capability that is not local needs remote.urls"},
            {R"({"identifier": "d", "windows": ["main"], "permissions": ["core:default", "core:bogus"]})",
             "cap.json: permissions[1]: unknown permission or set `core:bogus`"},
            {R"({"identifier": "d", "windows": ["main"], "permissions": ["opener:allow-open-everything"]})",
             "cap.json: permissions[0]: unknown permission or set `opener:allow-open-everything`"},
            {R"({"identifier": "d", "windows": ["main"], "permissions": ["nope:default"]})",
             "cap.json: permissions[0]: unknown permission or set `nope:default`"},
            {R"({"identifier": "d", "windows": ["main"], "permissions": ["allow-version"]})",
             "cap.json: permissions[0]: unknown permission or set `allow-version`"},
            {R"({"identifier": "d", "windows": ["main"], "permissions": ["core:app:Allow-version"]})",
             "cap.json: permissions[0]: unknown permission or set `core:app:Allow-version`"},
        }) {
        auto result = resolve(c.json);
        ASSERT_FALSE(result) << c.json;
        EXPECT_EQ(result.error().message, c.error);
    }
}

TEST(Capabilities, DenialsRemoteOriginsAndScopesResolve) {
    auto resolved = resolve(R"({
        "identifier": "web", "windows": ["w*"], "webviews": ["v"], "local": true,
        "remote": {"urls": ["https://*.example.com/*"]},
        "permissions": ["core:window:allow-title", "core:window:deny-close", "opener:default",
                        "core:window:allow-title"]})");
    ASSERT_TRUE(resolved) << resolved.error().message;
    frelt::OwnedEntry local{frelt::OriginKind::local, "", {"w*"}, {"v"}, std::nullopt};
    frelt::OwnedEntry remote{
        frelt::OriginKind::remote, "https://*.example.com/*", {"w*"}, {"v"}, std::nullopt};
    EXPECT_EQ(resolved->allowed.at("plugin:window|title"),
              (std::vector<frelt::OwnedEntry>{local, remote}));
    EXPECT_EQ(resolved->denied.at("plugin:window|close"),
              (std::vector<frelt::OwnedEntry>{local, remote}));
    EXPECT_EQ(resolved->allowed.size(), 3U);  // title, open_url, reveal_item_in_dir
    EXPECT_TRUE(resolved->command_scopes.empty());
    EXPECT_EQ(resolved->global_scopes.at("opener").allow.size(), 4U);
}

// The generator turns a bad capability file into a build error naming it.
TEST(Capabilities, GeneratorFailsOnBadFiles) {
    auto dir = std::filesystem::temp_directory_path() / "frelt-capability-test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const char* text) {
        auto path = dir / name;
        std::ofstream(path) << text;
        return path;
    };
    frelt::Config config;
    auto bad = write("bad.json",
                     R"({"identifier": "d", "windows": ["main"], "permissions": ["core:nope"]})");
    auto result = frelt::gen::emit_authority({bad}, config);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message,
              bad.string() + ": permissions[0]: unknown permission or set `core:nope`");

    auto broken = write("broken.json", "{\"identifier\": ");
    result = frelt::gen::emit_authority({broken}, config);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, broken.string() + ": not valid JSON");

    auto good =
        write("good.json",
              R"({"identifier": "d", "windows": ["main"], "permissions": ["core:default"]})");
    auto twice = write("twice.json", R"({"identifier": "d", "windows": ["x"], "permissions": []})");
    result = frelt::gen::emit_authority({good, twice}, config);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message,
              twice.string() + ": identifier: `d` is already used by another capability");

    config.app.security.capabilities = {"missing"};
    result = frelt::gen::emit_authority({good}, config);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message,
              "app.security.capabilities: no capability file has the identifier `missing`");
    std::filesystem::remove_all(dir);
}

}  // namespace
