// A configured content security policy: how the table's hash sources join it,
// where the generator finds a document's inline sources, and what the handler
// sends.
#include <gtest/gtest.h>

#include "assets_fixture.hpp"
#include "frelt/core/assets/csp.hpp"
#include "frelt/core/assets/request_handler.hpp"
#include "frelt/tools/gen/inline_sources.hpp"

namespace {

using frelt::CspHash;
using frelt::CspHashKind;

constexpr CspHash k_script{CspHashKind::script, "'sha256-S'"};
constexpr CspHash k_style{CspHashKind::style, "'sha256-T'"};
constexpr CspHash k_both[] = {k_script, k_style};
constexpr CspHash k_only_script[] = {k_script};

TEST(Csp, HashesJoinTheirDirectiveWithoutWideningThePolicy) {
    struct Case {
        const char* policy;
        std::span<const CspHash> hashes;
        const char* expected;
    };
    for (const auto& c : std::vector<Case>{
             {"script-src 'self'", k_only_script, "script-src 'self' 'sha256-S'"},
             {" Script-Src 'self' ; img-src *;", k_only_script,
              "Script-Src 'self' 'sha256-S'; img-src *"},
             // Without the directive, default-src's sources come along.
             {"default-src 'self' https://cdn.example", k_both,
              "default-src 'self' https://cdn.example; script-src 'self' https://cdn.example "
              "'sha256-S'; style-src 'self' https://cdn.example 'sha256-T'"},
             {"default-src", k_only_script, "default-src; script-src 'sha256-S'"},
             // A hash would switch 'unsafe-inline' off.
             {"script-src 'self' 'UNSAFE-INLINE'; style-src 'self'", k_both,
              "script-src 'self' 'UNSAFE-INLINE'; style-src 'self' 'sha256-T'"},
             // Nothing restricts scripts: adding a directive would.
             {"img-src 'self'", k_both, "img-src 'self'"},
             {"", k_both, ""},
             {"script-src 'self'", {}, "script-src 'self'"},
         }) {
        EXPECT_EQ(frelt::policy_with_hashes(c.policy, c.hashes), c.expected) << c.policy;
    }
}

TEST(InlineSources, ScriptsWithoutSrcAndStylesInDocumentOrder) {
    const std::string_view html =
        "<!doctype html><STYLE media=x>a{}</STYLE>"
        "<script src=\"a.js\"></script><script data-src=x>one()</script>"
        "<!-- <script>not()</script> --><scripts>no</scripts>"
        "<Script type=module>\ntwo()\n</sCRIPT><script>";
    auto found = frelt::gen::inline_sources(html);
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[0].kind, CspHashKind::style);
    EXPECT_EQ(found[0].text, "a{}");
    EXPECT_EQ(found[1].kind, CspHashKind::script);
    EXPECT_EQ(found[1].text, "one()");
    EXPECT_EQ(found[2].text, "\ntwo()\n");
    EXPECT_TRUE(frelt::gen::inline_sources("<script>never closed").empty());
}

TEST(AssetHandler, SendsTheConfiguredPolicyOnEverySuccessfulAnswer) {
    assets_test::FixtureTable fixture;
    fixture.add("/index.html", "<html></html>").add("/app.js", "x()");
    auto table = fixture.build();
    table.script_hashes = k_only_script;

    frelt::SecurityConfig security;
    security.csp = "script-src 'self'";
    security.headers = {{"X-One", "1"}};
    auto options = frelt::asset_request_options(security);
    for (const char* url : {"http://main.localhost/", "http://main.localhost/app.js"}) {
        auto response = frelt::handle_asset_request(table, "http://main.localhost", url, options);
        EXPECT_EQ(response.status, 200);
        ASSERT_EQ(response.headers.size(), 4U) << url;
        EXPECT_EQ(response.headers.front(), (frelt::HttpHeader{"X-One", "1"}));
        EXPECT_EQ(response.headers.back(),
                  (frelt::HttpHeader{"Content-Security-Policy", "script-src 'self' 'sha256-S'"}));
    }

    security.disable_csp_modification = true;
    auto as_configured = frelt::handle_asset_request(table, "http://main.localhost", "/",
                                                     frelt::asset_request_options(security));
    EXPECT_EQ(as_configured.headers.back().second, "script-src 'self'");

    // A policy that cannot be sent is the 500 answer, as for any header.
    security.csp = "script-src 'self'\r\nSet-Cookie: a=b";
    auto bad = frelt::handle_asset_request(table, "http://main.localhost", "/",
                                           frelt::asset_request_options(security));
    EXPECT_EQ(bad.status, 500);
    EXPECT_EQ(assets_test::to_text(bad.body),
              "invalid value of the response header Content-Security-Policy: a control character");

    // Without a policy nothing is added.
    auto none = frelt::handle_asset_request(table, "http://main.localhost", "/",
                                            frelt::asset_request_options({}));
    EXPECT_EQ(none.headers.size(), 2U);
}

}  // namespace
