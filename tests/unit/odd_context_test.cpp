// A context generated from a configuration in which every value differs from
// vorle's own (tests/unit/odd_app): the generated code compiles and gives back
// exactly what the reader read, and the asset handler sends what it asks for.
#include <gtest/gtest.h>

#include <sstream>

#include "frelt/core/app.hpp"
#include "frelt/headless/headless_runtime.hpp"
#include "frelt/tools/inputs/config_reader.hpp"
#include "generated.hpp"

namespace {

using frelt::Json;

const frelt::Context& context() {
    static const frelt::Context built = app_generated::generate_context();
    return built;
}

TEST(OddContext, HoldsExactlyWhatTheReaderRead) {
    auto read = frelt::read_config(ODD_CONFIG_FILE);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(context().config, read->config);
    EXPECT_EQ(context().package, read->package);
    // A few values spelled out, so a reader that lost them would not pass.
    const auto& config = context().config;
    EXPECT_EQ(config.product_name,
              "Odd \"App\" \\ \xC3\xBC"
              "ber");
    EXPECT_EQ(context().package.version, (frelt::SemVer{2, 3, 4, "beta.1", "build.5"}));
    ASSERT_EQ(config.app.windows.size(), 2U);
    EXPECT_EQ(config.app.windows[0].data_store_identifier->back(), 255);
    EXPECT_EQ(config.app.windows[0].x, -12.5);
    EXPECT_EQ(config.app.security.headers.size(), 2U);
    EXPECT_EQ(config.plugins.at("opener")["list"], Json::parse(R"([1, "two", null])"));
    EXPECT_EQ(context().default_window_icon.width, 32U);
}

TEST(OddContext, NoGlobalScriptsWithoutTheGlobalApi) {
    EXPECT_TRUE(context().global_scripts.empty());
}

TEST(OddContext, TheListedCapabilityAloneWithItsRemoteEntriesAndDenial) {
    const auto& tables = context().authority.tables();
    ASSERT_EQ(tables.denied.size(), 1U);
    EXPECT_EQ(tables.denied[0].command, "plugin:window|title");
    ASSERT_FALSE(tables.allowed.empty());
    for (const auto& row : tables.allowed) {
        ASSERT_EQ(row.entries.size(), 1U) << row.command;
        EXPECT_EQ(row.entries[0].origin, frelt::OriginKind::remote);
        EXPECT_EQ(row.entries[0].remote_url, "https://*.example.org/*");
    }
    frelt::CallSource panel{"https://app.example.org/x", "other", "panel-1"};
    EXPECT_EQ(
        context().authority.check("plugin:app|version", panel, "http://main.localhost").verdict,
        frelt::AccessVerdict::admitted);
    // Not granted by the listed capability; the unlisted one would grant it.
    EXPECT_EQ(context().authority.check("plugin:app|name", panel, "http://main.localhost").verdict,
              frelt::AccessVerdict::refused);
    EXPECT_EQ(
        context().authority.check("plugin:window|title", panel, "http://main.localhost").verdict,
        frelt::AccessVerdict::refused);
    ASSERT_TRUE(context().authority.global_scope("opener"));
}

// Through the application and a backend, as a page's request travels.
// The first window asks for https, so the origin is the https one.
Json get(std::string_view path) {
    std::istringstream in;
    std::ostringstream out;
    frelt::HeadlessRuntime runtime(in, out);
    frelt::App app(app_generated::generate_context(), {}, nullptr, runtime);
    EXPECT_EQ(app.origin(), "https://main.localhost");
    auto url = app.origin() + std::string(path);
    return Json::parse(runtime.answer_line(app, Json{{"get", url}}.dump()));
}

std::string header(const Json& answer, std::string_view name) {
    for (const auto& pair : answer["headers"]) {
        if (pair[0] == name) {
            return pair[1];
        }
    }
    return "(absent)";
}

const std::string k_app_js = "'sha256-8IoCsYQLiE0RFBuRQQwM5TCvR+H0DiyMgTgHytpNhnk='";

TEST(OddContext, AnswersCarryTheConfiguredHeadersAndThePolicyWithHashes) {
    auto document = get("/");
    ASSERT_EQ(document["status"], 200);
    std::vector<std::string> names;
    for (const auto& pair : document["headers"]) {
        names.push_back(pair[0]);
    }
    // Configured headers first, in the file's order; the policy last.
    EXPECT_EQ(names, (std::vector<std::string>{"X-Frame-Options", "Cross-Origin-Opener-Policy",
                                               "Access-Control-Allow-Origin", "Content-Type",
                                               "Content-Security-Policy"}));
    EXPECT_EQ(header(document, "X-Frame-Options"), "DENY");
    // default-src's sources carried into the added directives, with the
    // script file's hash, the inline script's and the inline style's.
    // The hashes are the SHA-256 of app.js, of the inline script and of the
    // inline style of odd_app/page/index.html.
    EXPECT_EQ(header(document, "Content-Security-Policy"),
              "default-src 'self'; img-src 'self' data:; script-src 'self' " + k_app_js +
                  " 'sha256-65Qqe0nVDQd58G4InVmPFROQa5CyQXNr2VwhkIRex9w='"
                  "; style-src 'self' 'sha256-mX+s7KJgWpgxJola85xdpAFPBQaV091gzM2oPjgTW2w='");

    // Other files carry the policy too, without a document's own hashes.
    auto script = get("/app.js");
    EXPECT_EQ(header(script, "Content-Security-Policy"),
              "default-src 'self'; img-src 'self' data:; script-src 'self' " + k_app_js);
    EXPECT_EQ(header(script, "X-Frame-Options"), "DENY");
}

}  // namespace
