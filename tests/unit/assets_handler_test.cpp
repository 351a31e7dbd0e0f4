// The asset handler over the real generated table (every request case that
// matters, with its headers) and over small fixture tables (fallback notes,
// broken streams, unsendable header values, the 500 answers).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets_fixture.hpp"
#include "frelt/core/assets/request_handler.hpp"
#include "generated.hpp"

namespace {

using assets_test::Bytes;
using assets_test::FixtureTable;
using assets_test::read_bytes;
using assets_test::to_bytes;
using assets_test::to_text;
using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr std::string_view k_origin = "http://main.localhost";

const frelt::AssetTable& real_table() {
    static const frelt::AssetTable table = app_generated::asset_table();
    return table;
}

Headers served_as(std::string type) {
    return {{"Access-Control-Allow-Origin", std::string(k_origin)},
            {"Content-Type", std::move(type)}};
}

struct RequestCase {
    std::string_view url;
    std::string_view file;  // the page file whose bytes come back
    std::string_view type;
};

// Every answer is 200 with exactly the origin and type headers and the whole file.
const RequestCase k_cases[] = {
    // The root in its spellings.
    {"http://main.localhost/", "index.html", "text/html"},
    {"http://main.localhost", "index.html", "text/html"},
    {"http://main.localhost/index.html?x=1#top", "index.html", "text/html"},
    {"http://main.localhost/?index.html", "index.html", "text/html"},
    // Fallbacks: P.html, then the document for anything unknown.
    {"http://main.localhost/index", "index.html", "text/html"},
    {"http://main.localhost/assets", "index.html", "text/html"},
    {"http://main.localhost/assets/", "index.html", "text/html"},
    {"http://main.localhost/nothing", "index.html", "text/html"},
    // The signature check comes before the extension.
    {"http://main.localhost/nothing.png", "index.html", "text/html"},
    // Keys are case-sensitive.
    {"http://main.localhost/Index.html", "index.html", "text/html"},
    {"http://main.localhost/METALPIPE.PNG", "index.html", "text/html"},
    // One trailing "/" goes; empty files by extension.
    {"http://main.localhost/main.js/", "main.js", "text/javascript"},
    {"http://main.localhost/main.js", "main.js", "text/javascript"},
    {"http://main.localhost/styles.css", "styles.css", "text/css"},
    // The type comes from the requested path: "main.js/" has the extension "js/".
    {"http://main.localhost/main.js//", "main.js", "text/html"},
    // Separators: encoded, backslash, doubled, "." parts.
    {"http://main.localhost/assets%2Fjavascript.svg", "assets/javascript.svg", "image/svg+xml"},
    {"http://main.localhost/assets%5Cjavascript.svg", "assets/javascript.svg", "image/svg+xml"},
    {"http://main.localhost/assets%5cjavascript.svg", "assets/javascript.svg", "image/svg+xml"},
    {"http://main.localhost/assets//javascript.svg", "assets/javascript.svg", "image/svg+xml"},
    {"http://main.localhost/./assets/./javascript.svg", "assets/javascript.svg", "image/svg+xml"},
    {"http://main.localhost/%2e/metalpipe.png", "metalpipe.png", "image/png"},
    {"http://main.localhost/assets/frelt.svg", "assets/frelt.svg", "image/svg+xml"},
    // ".." is not resolved, so it never reaches a file outside its folder.
    {"http://main.localhost/assets/../metalpipe.png", "index.html", "text/html"},
    // A "%" without two hexadecimal digits stays, and "+" is not a space.
    {"http://main.localhost/%zzmetalpipe.png", "index.html", "text/html"},
    {"http://main.localhost/metalpipe.png%", "index.html", "text/html"},
    {"http://main.localhost/%6detalpipe.png", "metalpipe.png", "image/png"},
    // A drive or share prefix never matches.
    {"http://main.localhost/C:/metalpipe.png", "index.html", "text/html"},
    {"http://main.localhost///server/share/metalpipe.png", "index.html", "text/html"},
    // Media by signature; the sound is always whole.
    {"http://main.localhost/metalpipe.png", "metalpipe.png", "image/png"},
    {"http://main.localhost/metalpipe.png#sprite", "metalpipe.png", "image/png"},
    {"http://main.localhost/tolvik-metal-pipe-falling-sound.mp3",
     "tolvik-metal-pipe-falling-sound.mp3", "audio/mpeg"},
    {"http://main.localhost/matter.min.js", "/matter.min.js", "text/javascript"},
    // Another origin asks for the root.
    {"https://elsewhere.example/metalpipe.png", "index.html", "text/html"},
    {"http://main.localhost.example/metalpipe.png", "index.html", "text/html"},
    {"", "index.html", "text/html"},
};

TEST(AssetHandler, AnswersEveryRequestCaseFromTheRealTable) {
    for (const auto& c : k_cases) {
        SCOPED_TRACE(std::string(c.url));
        auto response = frelt::handle_asset_request(real_table(), k_origin, c.url);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.headers, served_as(std::string(c.type)));
        auto file = c.file.starts_with('/') ? assets_test::file_of_key(c.file)
                                            : assets_test::source_dir() / "src" / c.file;
        EXPECT_EQ(response.body, read_bytes(file));
    }
}

TEST(AssetHandler, DecodesAfreshForEveryRequest) {
    auto first = frelt::handle_asset_request(real_table(), k_origin, "http://main.localhost/");
    auto second = frelt::handle_asset_request(real_table(), k_origin, "http://main.localhost/");
    ASSERT_FALSE(first.body.empty());
    EXPECT_EQ(first.body, second.body);
    EXPECT_NE(first.body.data(), second.body.data());
}

struct NoteCase {
    std::string_view url;
    std::vector<std::string> debug_notes;
};

TEST(AssetHandler, NotesEachFallbackBeforeTryingIt) {
    const NoteCase cases[] = {
        {"http://main.localhost/", {}},
        {"http://main.localhost/metalpipe.png", {}},
        {"http://main.localhost/index", {"Asset `index` not found; fallback to index.html"}},
        {"http://main.localhost/nothing",
         {"Asset `nothing` not found; fallback to nothing.html",
          "Asset `nothing` not found; fallback to nothing/index.html",
          "Asset `nothing` not found; fallback to index.html"}},
        {"http://main.localhost/a%20b/",
         {"Asset `a b` not found; fallback to a b.html",
          "Asset `a b` not found; fallback to a b/index.html",
          "Asset `a b` not found; fallback to index.html"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url));
        std::vector<std::string> debug;
        std::vector<std::string> errors;
        frelt::Logger log([&](frelt::LogLevel level, std::string_view message) {
            (level == frelt::LogLevel::debug ? debug : errors).emplace_back(message);
        });
        auto response = frelt::handle_asset_request(real_table(), k_origin, c.url, {.log = &log});
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(debug, c.debug_notes);
        EXPECT_TRUE(errors.empty());
    }
}

TEST(AssetHandler, AnswersAMissWith500AndNotesIt) {
    // Without buckets nothing is found; with a broken document stream the last
    // fallback fails too.
    FixtureTable broken;
    broken.add_stream("/index.html", to_bytes("not brotli"));
    frelt::AssetTable empty;
    for (const auto& table : {empty, broken.build()}) {
        std::vector<std::pair<frelt::LogLevel, std::string>> notes;
        frelt::Logger log([&](frelt::LogLevel level, std::string_view message) {
            notes.emplace_back(level, message);
        });
        auto response = frelt::handle_asset_request(
            table, k_origin, "http://main.localhost/a/b.png?q", {.log = &log});
        EXPECT_EQ(response.status, 500);
        EXPECT_EQ(response.headers,
                  (Headers{{"Content-Type", "text/plain"},
                           {"Access-Control-Allow-Origin", "http://main.localhost"}}));
        EXPECT_EQ(to_text(response.body), "asset not found: a/b.png");
        ASSERT_EQ(notes.size(), 4U);
        EXPECT_EQ(notes.back(),
                  std::pair(frelt::LogLevel::error, std::string("asset not found: a/b.png")));
    }
    // The root's P is index.html.
    auto root = frelt::handle_asset_request(empty, k_origin, "http://main.localhost/");
    EXPECT_EQ(to_text(root.body), "asset not found: index.html");
}

TEST(AssetHandler, TreatsAStreamThatDoesNotDecodeAsMissing) {
    auto good = frelt::gen::pack_brotli(to_bytes("body { color: red }")).value();
    Bytes truncated = frelt::gen::pack_brotli(to_bytes(std::string(5000, 'x') + "tail")).value();
    truncated.pop_back();
    Bytes trailing = good;
    trailing.push_back(0);
    FixtureTable fixture;
    fixture.add("/index.html", "<html>home</html>")
        .add_stream("/garbage.css",
                    {0xEB, 0x00, 0x00})  // a metadata block with its reserved bit set
        .add_stream("/truncated.css", truncated)
        .add_stream("/trailing.css", trailing)
        .add_stream("/empty-stream.css", {})
        .add_stream("/good.css", good);
    auto table = fixture.build();
    for (std::string_view name : {"garbage", "truncated", "trailing", "empty-stream"}) {
        SCOPED_TRACE(std::string(name));
        auto response = frelt::handle_asset_request(
            table, k_origin, "http://main.localhost/" + std::string(name) + ".css");
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(to_text(response.body), "<html>home</html>");
        EXPECT_EQ(response.headers, served_as("text/html"));
    }
    auto response = frelt::handle_asset_request(table, k_origin, "http://main.localhost/good.css");
    EXPECT_EQ(to_text(response.body), "body { color: red }");
    EXPECT_EQ(response.headers, served_as("text/css"));
}

TEST(AssetHandler, ReencodesOnlyDocumentsAsUtf8) {
    const std::string_view invalid = "<p>caf\xe9 \xed\xa0\x80 ok\xf0\x9f\x98\x80</p>";
    const std::string_view repaired =
        "<p>caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD ok\xf0\x9f\x98\x80</p>";
    FixtureTable fixture;
    fixture.add("/index.html", "<html></html>")
        .add("/page.html", invalid)
        .add("/page.bin", invalid);
    auto table = fixture.build();

    auto document = frelt::handle_asset_request(table, k_origin, "http://main.localhost/page.html");
    EXPECT_EQ(to_text(document.body), repaired);
    // The same content under another key is passed on byte for byte, and a
    // document reached by its extension-less name is still a document.
    auto binary = frelt::handle_asset_request(table, k_origin, "http://main.localhost/page.bin");
    EXPECT_EQ(to_text(binary.body), invalid);
    EXPECT_EQ(binary.headers, served_as("text/html"));  // sniffed as HTML: "<p>"
    auto by_fallback = frelt::handle_asset_request(table, k_origin, "http://main.localhost/page");
    EXPECT_EQ(to_text(by_fallback.body), repaired);
}

TEST(AssetHandler, PutsConfiguredHeadersFirst) {
    const frelt::HttpHeader extra[] = {{"Cross-Origin-Opener-Policy", "same-origin"},
                                       {"X-Note", "a\tb"}};
    auto response = frelt::handle_asset_request(
        real_table(), k_origin, "http://main.localhost/styles.css", {.extra_headers = extra});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.headers, (Headers{{"Cross-Origin-Opener-Policy", "same-origin"},
                                         {"X-Note", "a\tb"},
                                         {"Access-Control-Allow-Origin", "http://main.localhost"},
                                         {"Content-Type", "text/css"}}));
}

TEST(AssetHandler, AnswersAnUnsendableHeaderValueWith500) {
    const frelt::HttpHeader bad_extra[] = {{"X-Bad", "one\r\nSet-Cookie: x=1"}};
    auto response = frelt::handle_asset_request(real_table(), k_origin, "http://main.localhost/",
                                                {.extra_headers = bad_extra});
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.headers,
              (Headers{{"Content-Type", "text/plain"},
                       {"Access-Control-Allow-Origin", "http://main.localhost"}}));
    EXPECT_EQ(to_text(response.body),
              "invalid value of the response header X-Bad: a control character");

    // When the origin itself cannot be sent, the 500 goes without it rather
    // than carrying the bad value.
    for (std::string_view origin : {"http://main.local\x01host", "http://main.localhost\x7f"}) {
        auto bad_origin = frelt::handle_asset_request(real_table(), origin,
                                                      std::string(origin) + "/metalpipe.png");
        EXPECT_EQ(bad_origin.status, 500);
        EXPECT_EQ(bad_origin.headers, (Headers{{"Content-Type", "text/plain"}}));
        EXPECT_EQ(to_text(bad_origin.body),
                  "invalid value of the response header Access-Control-Allow-Origin: a control "
                  "character");
    }
}

TEST(AssetHandler, DerivesTheAllowedOriginFromTheOrigin) {
    auto response = frelt::handle_asset_request(real_table(), "http://Main.Localhost:8080",
                                                "http://Main.Localhost:8080/metalpipe.png");
    const Headers expected = {{"Access-Control-Allow-Origin", "http://main.localhost:8080"},
                              {"Content-Type", "image/png"}};
    EXPECT_EQ(response.headers, expected);
    EXPECT_EQ(response.body, read_bytes(assets_test::file_of_key("/metalpipe.png")));
}

}  // namespace
