// From request address to asset key: the rules the handler builds on, case by
// case.
#include <gtest/gtest.h>

#include <string>

#include "frelt/core/assets/url_path.hpp"
#include "frelt/core/assets/utf8.hpp"

namespace {

constexpr std::string_view k_origin = "http://main.localhost";

struct TextCase {
    std::string_view input;
    std::string_view expected;
};

TEST(RequestPath, CutsDecodesAndTrims) {
    const TextCase cases[] = {
        {"http://main.localhost", "index.html"},
        {"http://main.localhost/", "index.html"},
        {"http://main.localhost/?a=1", "index.html"},
        {"http://main.localhost#top", "index.html"},
        {"http://main.localhost/index.html?x=1#top", "index.html"},
        {"http://main.localhost/a/b.png#x?y", "a/b.png"},
        {"http://main.localhost/a/", "a"},
        {"http://main.localhost/a//", "a/"},  // only one trailing "/" goes
        {"http://main.localhost//", ""},      // "/" is not empty: P is what follows it
        {"http://main.localhost/%2F", "/"},   // the trailing "/" is cut before decoding
        {"http://main.localhost/a%3Fb", "a?b"},
        {"http://main.localhost/a+b%20c", "a+b c"},
        {"http://main.localhost/%41%6a%6A", "Ajj"},
        {"http://main.localhost/100%", "100%"},
        {"http://main.localhost/%4", "%4"},
        {"http://main.localhost/%g1%1g", "%g1%1g"},
        {"http://main.localhost/%%41", "%A"},
        {"http://main.localhost/caf%C3%A9", "caf\xC3\xA9"},
        {"http://main.localhost/%FF%C3", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"http://main.localhost/%00", std::string_view("\0", 1)},
        {"http://main.localhostile/x", "ile/x"},  // the origin is a plain text prefix
        {"https://main.localhost/a.png", "index.html"},
        {"/a.png", "index.html"},
        {"", "index.html"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frelt::request_path(c.input, k_origin), c.expected) << c.input;
    }
}

TEST(AssetKey, NormalisesSeparatorsAndKeepsParentParts) {
    const TextCase cases[] = {
        {"index.html", "/index.html"},
        {"assets\\javascript.svg", "/assets/javascript.svg"},
        {"assets//javascript.svg", "/assets/javascript.svg"},
        {"./assets/javascript.svg", "/assets/javascript.svg"},
        {"/assets/./javascript.svg/", "/assets/javascript.svg"},
        {"a\\/.\\b", "/a/b"},
        {"../a/..", "/../a/.."},
        {"..\\secret", "/../secret"},
        {"...", "/..."},
        {".a/b.", "/.a/b."},
        {"", "/"},
        {".", "/"},
        {"/", "/"},
        {"a\\", "/a"},
        // Drive and share prefixes stay in front, so they never match a page file.
        {"C:/index.html", "C:/index.html"},
        {"c:index.html", "c:/index.html"},
        {"C:", "C:/"},
        {"//server/share/x", "//server/share/x"},
        {"\\\\server\\share\\x", "\\\\server\\share/x"},
        {"//server", "//server/"},
        {"//server//x", "//server/x"},
        {"///x", "/x"},
        {"1:/x", "/1:/x"},
        {"a/C:/x", "/a/C:/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frelt::asset_key(c.input), c.expected) << c.input;
    }
}

TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubsequence) {
    const TextCase cases[] = {
        {"plain ascii that is longer than eight bytes",
         "plain ascii that is longer than eight bytes"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a\x80z", "a\xEF\xBF\xBDz"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong lead
        {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong three bytes
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // > U+10FFFF
        {"\xE2\x82", "\xEF\xBF\xBD"},  // truncated: one replacement
        {"\xF0\x9F\x98z", "\xEF\xBF\xBDz"},
        {"\xE2\x82\xE2\x82\xAC", "\xEF\xBF\xBD\xE2\x82\xAC"},
        {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"12345678\xC3", "12345678\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        auto out = frelt::utf8_lossy(c.input);
        EXPECT_EQ(out, c.expected) << c.input;
        std::vector<std::uint8_t> in_place(c.input.begin(), c.input.end());
        frelt::make_utf8_lossy(in_place);
        EXPECT_EQ(std::string(in_place.begin(), in_place.end()), c.expected);
    }
}

}  // namespace
