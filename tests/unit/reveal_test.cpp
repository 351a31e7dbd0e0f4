// Revealing files without a file manager opens a folder, never the item: a
// file passed where a folder was expected, a script, a link to a file. What
// would be launched is recorded by a fake launcher instead.
#include "frelt/gtk/reveal.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RecordingLauncher {
    bool has_file_manager = false;
    std::vector<std::vector<std::string>> shown;
    std::vector<std::string> opened;

    frelt::gtk::DesktopLauncher launcher() {
        return {.show_items =
                    [this](const std::vector<std::string>& uris) {
                        if (has_file_manager) {
                            shown.push_back(uris);
                        }
                        return has_file_manager;
                    },
                .open_default = [this](const std::string& uri) -> frelt::Result<void> {
                    opened.push_back(uri);
                    return {};
                }};
    }
};

class RevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root =
            fs::temp_directory_path() /
            ("frelt-reveal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(getpid()));
        fs::create_directories(m_root / "dir" / "sub");
        std::ofstream(m_root / "dir" / "evil.html") << "<script>alert(1)</script>";
        std::ofstream(m_root / "dir" / "run.sh") << "#!/bin/sh\n";
        fs::create_symlink(m_root / "dir" / "evil.html", m_root / "dir" / "link");
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string path(const std::string& relative) const { return (m_root / relative).string(); }
    std::string uri(const std::string& relative) const {
        return "file://" + (relative.empty() ? m_root.string() : path(relative));
    }

    fs::path m_root;
};

TEST_F(RevealTest, WithoutAFileManagerOpensOnlyTheContainingFolder) {
    struct Case {
        std::string item;
        std::optional<std::string> opens;  // the folder opened, or refused
    };
    const std::vector<Case> cases{
        {"dir/evil.html", "dir"},
        {"dir/sub", "dir"},
        {"dir/sub/", "dir"},
        {"dir/sub/.", "dir"},
        {"dir/run.sh/", "dir"},
        {"dir/./evil.html", "dir"},
        {"dir", ""},
        // The "folder" is a file, a link to one, or is missing.
        {"dir/evil.html/x", std::nullopt},
        {"dir/run.sh/x", std::nullopt},
        {"dir/link/x", std::nullopt},
        {"dir/missing/x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        RecordingLauncher recorder;
        const std::vector<fs::path> items{path(c.item)};
        auto revealed = frelt::gtk::reveal_in_folders(items, recorder.launcher());
        if (c.opens) {
            EXPECT_TRUE(revealed) << revealed.error().message;
            EXPECT_EQ(recorder.opened, std::vector<std::string>{uri(*c.opens)});
        } else {
            ASSERT_FALSE(revealed);
            EXPECT_TRUE(recorder.opened.empty());
            // The same words whether the path is a file or nothing at all.
            EXPECT_EQ(revealed.error().message, "cannot show `" + path(c.item) + "` in its folder");
        }
    }
}

TEST_F(RevealTest, AFileManagerShowsEveryItemAndNothingIsOpened) {
    RecordingLauncher recorder;
    recorder.has_file_manager = true;
    const std::vector<fs::path> items{path("dir/evil.html"), path("dir/sub")};
    EXPECT_TRUE(frelt::gtk::reveal_in_folders(items, recorder.launcher()));
    EXPECT_EQ(recorder.shown,
              (std::vector<std::vector<std::string>>{{uri("dir/evil.html"), uri("dir/sub")}}));
    EXPECT_TRUE(recorder.opened.empty());
}

}  // namespace
