// frelt-gen writes a context's files only when every one of them could be
// generated: a bad input leaves the previous output as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> files_in(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream file(entry.path(), std::ios::binary);
        out[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(file), {});
    }
    return out;
}

int run_gen(const fs::path& config, const fs::path& capabilities, const fs::path& icon,
            const fs::path& out) {
    std::string command = std::string("'") + FRELT_GEN + "' context --config '" + config.string() +
                          "' --capabilities '" + capabilities.string() + "' --icon '" +
                          icon.string() + "' --out '" + out.string() + "' 2>/dev/null";
    return std::system(command.c_str());
}

TEST(GeneratorOutput, NothingIsWrittenWhenAnyFileFails) {
    const fs::path source = VORLE_SOURCE_DIR;
    const auto config = source / "native/vorle.conf.json";
    const auto capabilities = source / "native/capabilities";
    const auto icon = source / "native/icons/icon.png";
    auto dir =
        fs::temp_directory_path() /
        ("gen_outputs_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir / "broken-capabilities");
    std::ofstream(dir / "broken-capabilities/bad.json") << R"({"identifier": 3})";

    // Nothing there yet: a failure creates nothing.
    const auto out = dir / "out";
    fs::create_directories(out);
    for (const auto& [caps, png] :
         {std::pair{capabilities, config}, std::pair{dir / "broken-capabilities", icon}}) {
        EXPECT_NE(run_gen(config, caps, png, out), 0);
        EXPECT_TRUE(files_in(out).empty());
    }

    // A whole earlier output stays whole.
    ASSERT_EQ(run_gen(config, capabilities, icon, out), 0);
    auto before = files_in(out);
    EXPECT_EQ(before.size(), 6U);
    EXPECT_NE(run_gen(config, capabilities, config, out), 0);
    EXPECT_EQ(files_in(out), before);
    fs::remove_all(dir);
}

}  // namespace
