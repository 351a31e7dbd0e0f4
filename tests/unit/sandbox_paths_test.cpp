// A path the web content's sandbox cannot take in is found whichever way it
// is written, and through links.
#include "frelt/gtk/sandbox_paths.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(SandboxPaths, TheSandboxesOwnTreesAreFoundAsWrittenAndThroughLinks) {
    const auto root = fs::temp_directory_path() / ("frelt-paths-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "real");
    fs::create_directory_symlink("/proc/self", root / "into-proc");
    fs::create_directory_symlink(root / "real", root / "into-real");
    fs::create_directory_symlink("/dev", root / "dev");
    struct Case {
        std::string path;
        bool own;
    };
    const std::vector<Case> cases{
        {"/proc/self/fd/0", true},
        {"/./proc/self/fd/0", true},
        {"/run/../proc/self/fd/0", true},
        {"//sys/kernel", true},
        {"/dev/shm/wayland-0", true},
        {(root / "into-proc" / "fd").string(), true},
        {(root / "dev" / "shm").string(), true},
        {(root / "real").string(), false},
        {(root / "into-real").string(), false},
        {"/run/user/1000/wayland-0", false},
        {"/process/x", false},
        {"/devices/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(frelt::gtk::in_sandbox_own_tree(c.path), c.own);
    }
    fs::remove_all(root);
}

}  // namespace
