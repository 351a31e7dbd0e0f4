// The configuration file is checked when the program is built: a bad file
// fails with a message naming the file and the field.
#include "frelt/tools/inputs/config_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("config_reader_test_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path write(const std::string& text) {
        auto path = m_dir / "app.conf.json";
        std::ofstream(path) << text;
        return path;
    }

    fs::path m_dir;
};

constexpr const char* k_minimal = R"({
  "productName": "toy", "version": "1.2.3", "identifier": "org.example.toy",
  "app": {"windows": [{"title": "toy"}]},
  "build": {"frontend": "../page"}
})";

TEST_F(ConfigFile, MinimalFileTakesShellDefaults) {
    auto app = frelt::read_config(write(k_minimal));
    ASSERT_TRUE(app) << app.error().message;
    EXPECT_EQ(app->package.version, (frelt::SemVer{1, 2, 3, "", ""}));
    EXPECT_EQ(app->package.package_name, "toy");
    ASSERT_EQ(app->config.app.windows.size(), 1U);
    const auto& window = app->config.app.windows[0];
    EXPECT_EQ(window.label, "main");
    EXPECT_EQ(window.title, "toy");
    EXPECT_EQ(window.width, 800);
    EXPECT_FALSE(app->config.app.global_api);
}

TEST_F(ConfigFile, ErrorsNameTheField) {
    struct Case {
        std::string text;
        std::string error;
    };
    auto with = [](const std::string& from, const std::string& to) {
        std::string text = k_minimal;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::vector<Case> cases = {
        {"{", "not valid JSON"},
        {"[]", ": expected an object"},
        {with(R"("version": "1.2.3", )", ""), "version: missing required field"},
        {with("1.2.3", "1.2"), "version: version `1.2` is not of the form MAJOR.MINOR.PATCH"},
        {with("org.example.toy", "toy"), "identifier: expected a reverse-domain name"},
        {with(R"("title": "toy")", R"("title": 5)"), "app.windows[0].title: expected a string"},
        {with(R"("title": "toy")", R"("widht": 5)"), "app.windows[0].widht: unknown field"},
        {with(R"("frontend": "../page")", R"("frontend": true)"),
         "build.frontend: expected a string"},
        {with(R"("build")", R"("bild")"), "build: missing required field"},
        {with(R"({"windows")", R"({"globalApi": "yes", "windows")"),
         "app.globalApi: expected true or false"},
        {with(R"("app")", R"("plugins": [], "app")"), "plugins: expected an object"},
        {with(R"("app": {)", R"("app": {"security": {"pattern": "open"}, )"),
         "app.security.pattern: expected \"brownfield\""},
        {with(R"("app": {)", R"("app": {"security": {"pattern": "isolation"}, )"),
         "app.security.pattern: \"isolation\" is not supported: the shell has no isolation frame"},
    };
    for (const auto& c : cases) {
        auto path = write(c.text);
        auto app = frelt::read_config(path);
        ASSERT_FALSE(app) << c.text;
        EXPECT_TRUE(app.error().message.starts_with(path.string() + ": ")) << app.error().message;
        EXPECT_NE(app.error().message.find(c.error), std::string::npos)
            << "got: " << app.error().message << "\nwanted: " << c.error;
    }
}

TEST_F(ConfigFile, MissingFileIsAnError) {
    auto app = frelt::read_config(m_dir / "absent.json");
    ASSERT_FALSE(app);
    EXPECT_NE(app.error().message.find("absent.json"), std::string::npos);
}

}  // namespace
