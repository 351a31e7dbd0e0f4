// What the web content's sandbox leaves in the runtime folder goes at exit,
// and only that: the folders of other programs stay, and no link planted
// there leads the clean-up anywhere else.
#include "frelt/gtk/sandbox_leftovers.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int k_pid = 4242;

class SandboxLeftoversTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("frelt-leftovers-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(runtime());
        // Another program's folder, shaped like the sandbox's own.
        fs::create_directories(foreign() / "webkit-4242-99");
        std::ofstream(foreign() / "keep.txt") << "keep";
        std::ofstream(foreign() / "webkit-4242-99" / "keep.txt") << "keep";
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path runtime() const { return m_root / "runtime"; }
    fs::path foreign() const { return m_root / "foreign"; }

    // What is left below the test's root, links named as links.
    std::vector<std::string> left() const {
        std::vector<std::string> found;
        for (auto it = fs::recursive_directory_iterator(m_root); it != fs::end(it); ++it) {
            auto name = it->path().lexically_relative(m_root).string();
            found.push_back(it->is_symlink() ? name + " ->" : name);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path m_root;
};

TEST_F(SandboxLeftoversTest, RemovesOnlyItsOwnAndFollowsNoLink) {
    const std::vector<std::string> foreign_intact{
        "foreign", "foreign/keep.txt", "foreign/webkit-4242-99", "foreign/webkit-4242-99/keep.txt"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.end(), foreign_intact.begin(), foreign_intact.end());
        more.emplace_back("runtime");
        std::sort(more.begin(), more.end());
        return more;
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& runtime, const fs::path& foreign)> plant;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases{
        {"its own folders, and the empty folders they lived in",
         [](const fs::path& r, const fs::path&) {
             fs::create_directories(r / ".flatpak" / "webkit-4242-1" / "info");
             fs::create_directories(r / ".flatpak" / "webkit-4242-17");
             fs::create_directories(r / "webkitgtk");
         },
         with({})},
        {"another process's folder stays, and the folder holding it",
         [](const fs::path& r, const fs::path&) {
             fs::create_directories(r / ".flatpak" / "webkit-4242-1");
             fs::create_directories(r / ".flatpak" / "webkit-77-1");
             fs::create_directories(r / ".flatpak" / "webkit-4242-1x");
         },
         with({"runtime/.flatpak", "runtime/.flatpak/webkit-4242-1x",
               "runtime/.flatpak/webkit-77-1"})},
        {".flatpak is a link to another folder",
         [](const fs::path& r, const fs::path& f) {
             fs::create_directory_symlink(f, r / ".flatpak");
         },
         with({"runtime/.flatpak ->"})},
        {"webkitgtk is a link to another folder",
         [](const fs::path& r, const fs::path& f) {
             fs::create_directory_symlink(f, r / "webkitgtk");
         },
         with({"runtime/webkitgtk ->"})},
        {"its own folder holds a link to another folder",
         [](const fs::path& r, const fs::path& f) {
             fs::create_directories(r / ".flatpak" / "webkit-4242-1");
             fs::create_directory_symlink(f, r / ".flatpak" / "webkit-4242-1" / "link");
         },
         with({})},
        {"an entry of its own name is a link to another folder",
         [](const fs::path& r, const fs::path& f) {
             fs::create_directories(r / ".flatpak");
             fs::create_directory_symlink(f / "webkit-4242-99", r / ".flatpak" / "webkit-4242-99");
         },
         with({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(runtime());
        fs::create_directories(runtime());
        c.plant(runtime(), foreign());
        frelt::gtk::remove_sandbox_leftovers(runtime(), k_pid);
        EXPECT_EQ(left(), c.left);
    }
}

}  // namespace
