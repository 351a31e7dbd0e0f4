// A relative base folder in the environment is ignored, as the base-directory
// rules say, instead of being taken from the folder the program started in.
#include "frelt/gtk/xdg_folders.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(XdgFolders, OnlyAbsoluteFoldersAreKept) {
    struct Case {
        const char* name;
        const char* value;
        std::optional<std::string> kept;
    };
    const std::vector<Case> cases{
        {"XDG_CACHE_HOME", "/home/a/.cache", "/home/a/.cache"},
        {"XDG_CACHE_HOME", "cache", std::nullopt},
        {"XDG_DATA_HOME", "./data", std::nullopt},
        {"XDG_CONFIG_HOME", "../config", std::nullopt},
        {"XDG_STATE_HOME", "~/.local/state", std::nullopt},
        {"XDG_RUNTIME_DIR", "", std::nullopt},
        {"XDG_RUNTIME_DIR", "/run/user/1000", "/run/user/1000"},
        {"XDG_DATA_DIRS", "/usr/local/share:/usr/share", "/usr/local/share:/usr/share"},
        {"XDG_DATA_DIRS", "share:/usr/share::./x:/opt/share", "/usr/share:/opt/share"},
        {"XDG_CONFIG_DIRS", "etc:xdg", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        EXPECT_EQ(frelt::gtk::usable_xdg_value(c.name, c.value), c.kept);
    }
}

TEST(XdgFolders, TheEnvironmentKeepsOnlyWhatIsUsable) {
    g_setenv("XDG_CACHE_HOME", "relative/cache", TRUE);
    g_setenv("XDG_CONFIG_HOME", "/abs/config", TRUE);
    g_setenv("XDG_DATA_DIRS", "rel:/usr/share", TRUE);
    frelt::gtk::ignore_relative_xdg_folders();
    EXPECT_EQ(g_getenv("XDG_CACHE_HOME"), nullptr);
    EXPECT_STREQ(g_getenv("XDG_CONFIG_HOME"), "/abs/config");
    EXPECT_STREQ(g_getenv("XDG_DATA_DIRS"), "/usr/share");
    // GLib then takes its own default, below the home folder.
    EXPECT_TRUE(g_path_is_absolute(g_get_user_cache_dir()));
}

}  // namespace
