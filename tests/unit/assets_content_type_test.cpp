// The content-type rule: ".svg" by extension, otherwise the signature list
// first and the extension table after it.
#include <gtest/gtest.h>

#include <string>

#include "assets_fixture.hpp"
#include "frelt/core/assets/content_signatures.hpp"
#include "frelt/core/assets/content_type.hpp"
#include "generated.hpp"

namespace {

using assets_test::to_bytes;

struct TypeCase {
    std::string_view path;
    std::string content;
    std::string_view type;
};

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

TEST(ContentType, SignaturesBeforeExtensions) {
    const TypeCase cases[] = {
        // PNG: more than three bytes starting 0x89 "PNG".
        {"a.bin", bytes({0x89, 'P', 'N', 'G'}), "image/png"},
        {"a.bin", bytes({0x89, 'P', 'N'}), "application/octet-stream"},
        {"a.txt", bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), "image/png"},
        // MP3: more than two bytes starting "ID3" or 0xFF 0xFB.
        {"a.bin", "ID3", "audio/mpeg"},
        {"a.bin", "ID", "application/octet-stream"},
        {"a.bin", bytes({0xFF, 0xFB, 0x90}), "audio/mpeg"},
        {"a.bin", bytes({0xFF, 0xFB}), "application/octet-stream"},
        // HTML: an opening, any letter case, after leading white space, then " " or ">".
        {"a.js", "<!DOCTYPE html>", "text/html"},
        {"a.js", "<!doctype HTML >", "text/html"},
        {"a.js", " \t\r\n\f<html>", "text/html"},
        {"a.js", "<a href=x>", "text/html"},
        {"a.js", "<P>", "text/html"},
        {"a.js", "<br>", "text/html"},
        {"a.js", "<!-- note -->", "text/html"},
        {"a.js", "<h1>", "text/html"},
        {"a.js", "<abbr>", "text/javascript"},
        {"a.js", "<html", "text/javascript"},     // needs the byte after the opening
        {"a.js", "<html\n>", "text/javascript"},  // only a space or ">" may follow
        {"a.js", "<!--x-->", "text/javascript"},
        {"a.js", "\v<html>", "text/javascript"},  // vertical tab is not skipped
        {"a.js", "x<html>", "text/javascript"},
        // The other text signatures come after HTML.
        {"a.js", "<?xml version=\"1.0\"?>", "text/xml"},
        {"a.css", "#!/bin/sh\n", "text/x-shellscript"},
        // Overlapping signatures: the more specific one is listed first.
        {"a.bin", "PK\x03\x04" + std::string(26, '\0') + "mimetypeapplication/epub+zip",
         "application/epub+zip"},
        {"a.bin", "PK\x03\x04" + std::string(26, '\0') + "word/document.xml",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"a.bin", "PK\x03\x04" + std::string(26, '\0') + "other", "application/zip"},
        {"a.bin", "OggS" + std::string(24, '\0') + "OpusHead", "audio/opus"},
        {"a.bin", "OggS" + std::string(24, '\0') + "vorbis", "audio/ogg"},
        {"a.bin", "!<arch>\ndebian-binary", "application/vnd.debian.binary-package"},
        {"a.bin", "!<arch>\nother", "application/x-unix-archive"},
        // ".svg" paths are never examined; other paths are, whatever their extension.
        {"a.svg", bytes({0x89, 'P', 'N', 'G'}), "image/svg+xml"},
        {"assets/logo.svg", "<html>", "image/svg+xml"},
        {"nothing.png", "<!DOCTYPE html>\n<html>", "text/html"},
        {"main.js", "GIF89a", "image/gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " <- " + c.content);
        EXPECT_EQ(frelt::content_type(c.path, to_bytes(c.content)), c.type);
    }
}

TEST(ContentType, ExtensionTableWhenNothingMatches) {
    const TypeCase cases[] = {
        {"s.css", "", "text/css"},
        {"s.less", "", "text/css"},
        {"s.sass", "", "text/css"},
        {"s.styl", "", "text/css"},
        {"t.csv", "a,b", "text/csv"},
        {"p.html", "plain words", "text/html"},
        {"f.ico", "", "image/vnd.microsoft.icon"},
        {"m.js", "", "text/javascript"},
        {"m.mjs", "export {}", "text/javascript"},
        {"d.json", "{}", "application/json"},
        {"d.jsonld", "{}", "application/ld+json"},
        {"v.mp4", "", "video/mp4"},
        {"b.bin", "", "application/octet-stream"},
        {"r.rtf", "", "application/rtf"},
        {"i.svg", "", "image/svg+xml"},
        {"n.txt", "", "text/plain"},
        // Case-sensitive; the text after the last "."; the whole path without one.
        {"M.JS", "", "text/html"},
        {"a.tar.gz.css", "", "text/css"},
        {"dir.css/file", "", "text/html"},
        {"css", "", "text/css"},
        {"main.js/", "", "text/html"},
        {"README", "", "text/html"},
        {"trailing.", "", "text/html"},
        {"", "", "text/html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(frelt::content_type(c.path, to_bytes(c.content)), c.type);
    }
}

TEST(ContentType, TextSignaturesCloseTheList) {
    auto signatures = frelt::content_signatures();
    ASSERT_GE(signatures.size(), 3U);
    auto last = signatures.last(3);
    EXPECT_EQ(last[0].type, "text/html");
    EXPECT_EQ(last[1].type, "text/xml");
    EXPECT_EQ(last[2].type, "text/x-shellscript");
    EXPECT_FALSE(frelt::sniff_content_type({}).has_value());
}

// No signature ahead of the ones meant for them claims a file of the page.
TEST(ContentType, PageFilesAreRecognisedByTheirOwnSignature) {
    const std::pair<std::string_view, std::optional<std::string_view>> files[] = {
        {"/index.html", "text/html"},
        {"/metalpipe.png", "image/png"},
        {"/tolvik-metal-pipe-falling-sound.mp3", "audio/mpeg"},
        {"/matter.min.js", std::nullopt},
        {"/assets/javascript.svg", std::nullopt},
        {"/assets/frelt.svg", std::nullopt},
        {"/main.js", std::nullopt},
    };
    for (const auto& [key, type] : files) {
        auto content = assets_test::read_bytes(assets_test::file_of_key(key));
        EXPECT_EQ(frelt::sniff_content_type(content), type) << key;
    }
}

}  // namespace
