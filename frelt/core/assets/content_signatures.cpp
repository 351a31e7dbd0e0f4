#include "content_signatures.hpp"

#include <algorithm>
#include <initializer_list>

namespace frelt {

namespace {

using Bytes = std::span<const std::uint8_t>;

bool has_at(Bytes b, std::size_t offset, std::initializer_list<std::uint8_t> magic) {
    return b.size() >= offset + magic.size() &&
           std::equal(magic.begin(), magic.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
}

bool has_at(Bytes b, std::size_t offset, std::string_view magic) {
    return b.size() >= offset + magic.size() &&
           std::equal(magic.begin(), magic.end(), b.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char m, std::uint8_t c) { return static_cast<std::uint8_t>(m) == c; });
}

bool starts(Bytes b, std::initializer_list<std::uint8_t> magic) {
    return has_at(b, 0, magic);
}

bool starts(Bytes b, std::string_view magic) {
    return has_at(b, 0, magic);
}

// `needle` somewhere in the first `limit` bytes.
bool contains(Bytes b, std::string_view needle, std::size_t limit) {
    auto head = b.first(std::min(b.size(), limit));
    return std::search(head.begin(), head.end(), needle.begin(), needle.end(),
                       [](std::uint8_t c, char n) { return c == static_cast<std::uint8_t>(n); }) !=
           head.end();
}

// An ISO base media file ("....ftyp") with one of the given major brands.
bool ftyp(Bytes b, std::initializer_list<std::string_view> brands) {
    if (!has_at(b, 4, "ftyp")) {
        return false;
    }
    return std::any_of(brands.begin(), brands.end(),
                       [&](std::string_view brand) { return has_at(b, 8, brand); });
}

bool riff(Bytes b, std::string_view form) {
    return starts(b, "RIFF") && has_at(b, 8, form);
}

bool zip(Bytes b) {
    return starts(b, {'P', 'K', 3, 4});
}

// A zip whose first member is the "mimetype" file naming `type`, as e-books
// and OpenDocument files are laid out.
bool zip_mimetype(Bytes b, std::string_view type) {
    return zip(b) && has_at(b, 30, "mimetype") && has_at(b, 38, type);
}

bool ebml(Bytes b, std::string_view doc_type) {
    return starts(b, {0x1A, 0x45, 0xDF, 0xA3}) && contains(b, doc_type, 64);
}

bool is_text_space(std::uint8_t c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

Bytes skip_text_space(Bytes b) {
    std::size_t i = 0;
    while (i < b.size() && is_text_space(b[i])) {
        ++i;
    }
    return b.subspan(i);
}

std::uint8_t ascii_upper(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

bool html(Bytes b) {
    static constexpr std::string_view openings[] = {"<!DOCTYPE HTML",
                                                    "<HTML",
                                                    "<HEAD",
                                                    "<SCRIPT",
                                                    "<IFRAME",
                                                    "<H1",
                                                    "<DIV",
                                                    "<FONT",
                                                    "<TABLE",
                                                    "<A",
                                                    "<STYLE",
                                                    "<TITLE",
                                                    "<B",
                                                    "<BODY",
                                                    "<BR",
                                                    "<P",
                                                    "<!--"};
    Bytes text = skip_text_space(b);
    for (std::string_view opening : openings) {
        // The opening must be followed by a space or ">", so it needs one more byte.
        if (text.size() <= opening.size()) {
            continue;
        }
        bool same = std::equal(
            opening.begin(), opening.end(), text.begin(),
            [](char o, std::uint8_t c) { return static_cast<std::uint8_t>(o) == ascii_upper(c); });
        std::uint8_t next = text[opening.size()];
        if (same && (next == ' ' || next == '>')) {
            return true;
        }
    }
    return false;
}

constexpr ContentSignature k_signatures[] = {
    // Executables and other application formats.
    {"application/wasm",
     [](Bytes b) {
         return starts(b, {0x00, 0x61, 0x73, 0x6D, 0x01, 0x00, 0x00, 0x00});
     }},
    {"application/vnd.microsoft.portable-executable", [](Bytes b) { return starts(b, "MZ"); }},
    {"application/x-executable",
     [](Bytes b) {
         return starts(b, {0x7F, 'E', 'L', 'F'});
     }},
    {"application/java",
     [](Bytes b) {
         return starts(b, {0xCA, 0xFE, 0xBA, 0xBE});
     }},
    {"application/x-llvm",
     [](Bytes b) {
         return starts(b, {'B', 'C', 0xC0, 0xDE});
     }},
    {"application/x-mach-binary",
     [](Bytes b) {
         return starts(b, {0xFE, 0xED, 0xFA, 0xCE}) || starts(b, {0xFE, 0xED, 0xFA, 0xCF}) ||
                starts(b, {0xCE, 0xFA, 0xED, 0xFE}) || starts(b, {0xCF, 0xFA, 0xED, 0xFE});
     }},
    {"application/vnd.android.dex", [](Bytes b) { return starts(b, "dex\n"); }},
    {"application/vnd.android.dey", [](Bytes b) { return starts(b, "dey\n"); }},
    {"application/x-x509-ca-cert",
     [](Bytes b) {
         return starts(b, {0x30, 0x82});
     }},
    {"application/x-shockwave-flash",
     [](Bytes b) { return starts(b, "FWS") || starts(b, "CWS") || starts(b, "ZWS"); }},
    {"application/vnd.sqlite3",
     [](Bytes b) { return starts(b, std::string_view("SQLite format 3\0", 16)); }},
    {"application/vnd.tcpdump.pcap",
     [](Bytes b) {
         return starts(b, {0xD4, 0xC3, 0xB2, 0xA1}) || starts(b, {0xA1, 0xB2, 0xC3, 0xD4});
     }},
    {"application/x-pcapng",
     [](Bytes b) {
         return starts(b, {0x0A, 0x0D, 0x0D, 0x0A});
     }},
    {"application/x-google-chrome-extension", [](Bytes b) { return starts(b, "Cr24"); }},
    {"application/x-lua-bytecode",
     [](Bytes b) {
         return starts(b, {0x1B, 'L', 'u', 'a'});
     }},
    {"application/x-nintendo-nes-rom",
     [](Bytes b) {
         return starts(b, {'N', 'E', 'S', 0x1A});
     }},

    // Electronic books.
    {"application/epub+zip", [](Bytes b) { return zip_mimetype(b, "application/epub+zip"); }},
    {"application/x-mobipocket-ebook", [](Bytes b) { return has_at(b, 60, "BOOKMOBI"); }},

    // Images.
    {"image/jpeg",
     [](Bytes b) {
         return starts(b, {0xFF, 0xD8, 0xFF});
     }},
    {"image/jp2",
     [](Bytes b) {
         return starts(b, {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A});
     }},
    {"image/png",
     [](Bytes b) {
         return b.size() > 3 && starts(b, {0x89, 'P', 'N', 'G'});
     }},
    {"image/gif", [](Bytes b) { return starts(b, "GIF8"); }},
    {"image/webp", [](Bytes b) { return riff(b, "WEBP"); }},
    {"image/x-canon-cr2",
     [](Bytes b) {
         return starts(b, {'I', 'I', '*', 0}) && has_at(b, 8, "CR");
     }},
    {"image/tiff",
     [](Bytes b) {
         return starts(b, {'I', 'I', '*', 0}) || starts(b, {'M', 'M', 0, '*'});
     }},
    {"image/bmp", [](Bytes b) { return starts(b, "BM"); }},
    {"image/vnd.ms-photo",
     [](Bytes b) {
         return starts(b, {'I', 'I', 0xBC});
     }},
    {"image/vnd.adobe.photoshop", [](Bytes b) { return starts(b, "8BPS"); }},
    {"image/vnd.microsoft.icon",
     [](Bytes b) {
         return starts(b, {0x00, 0x00, 0x01, 0x00});
     }},
    {"image/heif",
     [](Bytes b) {
         return ftyp(b, {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"});
     }},
    {"image/avif",
     [](Bytes b) {
         return ftyp(b, {"avif", "avis"});
     }},
    {"image/jxl",
     [](Bytes b) {
         return starts(b, {0xFF, 0x0A}) ||
                starts(b, {0x00, 0x00, 0x00, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A});
     }},
    {"image/openraster", [](Bytes b) { return zip_mimetype(b, "image/openraster"); }},
    {"image/vnd.djvu", [](Bytes b) { return starts(b, "AT&TFORM") && has_at(b, 12, "DJV"); }},
    {"image/qoi", [](Bytes b) { return starts(b, "qoif"); }},

    // Video.
    {"video/mp4",
     [](Bytes b) {
         return ftyp(
             b, {"avc1", "dash", "iso2", "iso3", "iso4", "iso5", "iso6", "isom", "mmp4", "mp41",
                 "mp42", "mp4v", "mp71", "MSNV", "NDAS", "NDSC", "NSDC", "NSDH", "NDSM", "NDSP",
                 "NDSS", "NDXC", "NDXH", "NDXM", "NDXP", "NDXS", "F4V ", "F4P "});
     }},
    {"video/x-m4v",
     [](Bytes b) {
         return ftyp(b, {"M4V ", "M4VH", "M4VP"});
     }},
    {"video/x-matroska", [](Bytes b) { return ebml(b, "matroska"); }},
    {"video/webm", [](Bytes b) { return ebml(b, "webm"); }},
    {"video/quicktime",
     [](Bytes b) {
         return ftyp(b, {"qt  "}) || has_at(b, 4, "moov") || has_at(b, 4, "mdat") ||
                has_at(b, 4, "wide");
     }},
    {"video/x-msvideo", [](Bytes b) { return riff(b, "AVI "); }},
    {"video/x-ms-wmv",
     [](Bytes b) {
         return starts(b, {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9});
     }},
    {"video/mpeg",
     [](Bytes b) {
         return starts(b, {0x00, 0x00, 0x01, 0xBA}) || starts(b, {0x00, 0x00, 0x01, 0xB3});
     }},
    {"video/x-flv",
     [](Bytes b) {
         return starts(b, {'F', 'L', 'V', 0x01});
     }},
    {"video/3gpp",
     [](Bytes b) {
         return ftyp(b, {"3gp4", "3gp5", "3gp6", "3gp7", "3gs7", "3ge6", "3ge7", "3gg6"});
     }},

    // Audio.
    {"audio/midi", [](Bytes b) { return starts(b, "MThd"); }},
    {"audio/mpeg",
     [](Bytes b) {
         return b.size() > 2 && (starts(b, "ID3") || starts(b, {0xFF, 0xFB}));
     }},
    {"audio/mp4", [](Bytes b) { return ftyp(b, {"M4A "}); }},
    {"audio/opus", [](Bytes b) { return starts(b, "OggS") && has_at(b, 28, "OpusHead"); }},
    {"audio/ogg", [](Bytes b) { return starts(b, "OggS"); }},
    {"audio/x-flac", [](Bytes b) { return starts(b, "fLaC"); }},
    {"audio/x-wav", [](Bytes b) { return riff(b, "WAVE"); }},
    {"audio/amr", [](Bytes b) { return starts(b, "#!AMR\n"); }},
    {"audio/aac",
     [](Bytes b) {
         return starts(b, {0xFF, 0xF1}) || starts(b, {0xFF, 0xF9});
     }},
    {"audio/x-aiff", [](Bytes b) { return starts(b, "FORM") && has_at(b, 8, "AIFF"); }},
    {"audio/x-dsf", [](Bytes b) { return starts(b, "DSD "); }},
    {"audio/x-ape", [](Bytes b) { return starts(b, "MAC "); }},

    // Fonts.
    {"font/woff", [](Bytes b) { return starts(b, "wOFF"); }},
    {"font/woff2", [](Bytes b) { return starts(b, "wOF2"); }},
    {"font/ttf",
     [](Bytes b) {
         return starts(b, {0x00, 0x01, 0x00, 0x00, 0x00});
     }},
    {"font/otf", [](Bytes b) { return starts(b, "OTTO"); }},
    {"application/vnd.ms-fontobject", [](Bytes b) { return b.size() > 36 && has_at(b, 34, "LP"); }},

    // Office documents.
    {"application/x-ole-storage",
     [](Bytes b) {
         return starts(b, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1});
     }},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
     [](Bytes b) { return zip(b) && contains(b, "word/", 8192); }},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
     [](Bytes b) { return zip(b) && contains(b, "xl/", 8192); }},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation",
     [](Bytes b) { return zip(b) && contains(b, "ppt/", 8192); }},
    {"application/vnd.oasis.opendocument.text",
     [](Bytes b) { return zip_mimetype(b, "application/vnd.oasis.opendocument.text"); }},
    {"application/vnd.oasis.opendocument.spreadsheet",
     [](Bytes b) { return zip_mimetype(b, "application/vnd.oasis.opendocument.spreadsheet"); }},
    {"application/vnd.oasis.opendocument.presentation",
     [](Bytes b) { return zip_mimetype(b, "application/vnd.oasis.opendocument.presentation"); }},
    {"application/rtf", [](Bytes b) { return starts(b, "{\\rtf"); }},
    {"application/pdf", [](Bytes b) { return starts(b, "%PDF-"); }},
    {"application/postscript", [](Bytes b) { return starts(b, "%!"); }},

    // Archives.
    {"application/zip",
     [](Bytes b) {
         return zip(b) || starts(b, {'P', 'K', 5, 6}) || starts(b, {'P', 'K', 7, 8});
     }},
    {"application/x-tar", [](Bytes b) { return has_at(b, 257, "ustar"); }},
    {"application/vnd.rar",
     [](Bytes b) {
         return starts(b, {'R', 'a', 'r', '!', 0x1A, 0x07});
     }},
    {"application/gzip",
     [](Bytes b) {
         return starts(b, {0x1F, 0x8B, 0x08});
     }},
    {"application/x-bzip2", [](Bytes b) { return starts(b, "BZh"); }},
    {"application/x-7z-compressed",
     [](Bytes b) {
         return starts(b, {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C});
     }},
    {"application/x-xz",
     [](Bytes b) {
         return starts(b, {0xFD, '7', 'z', 'X', 'Z', 0x00});
     }},
    {"application/zstd",
     [](Bytes b) {
         return starts(b, {0x28, 0xB5, 0x2F, 0xFD});
     }},
    {"application/x-lz4",
     [](Bytes b) {
         return starts(b, {0x04, 0x22, 0x4D, 0x18});
     }},
    {"application/x-lzip", [](Bytes b) { return starts(b, "LZIP"); }},
    {"application/x-lzop",
     [](Bytes b) {
         return starts(b, {0x89, 'L', 'Z', 'O', 0x00, 0x0D, 0x0A, 0x1A, 0x0A});
     }},
    {"application/x-compress",
     [](Bytes b) {
         return starts(b, {0x1F, 0xA0}) || starts(b, {0x1F, 0x9D});
     }},
    {"application/vnd.ms-cab-compressed", [](Bytes b) { return starts(b, "MSCF"); }},
    {"application/vnd.debian.binary-package",
     [](Bytes b) { return starts(b, "!<arch>\ndebian-binary"); }},
    {"application/x-unix-archive", [](Bytes b) { return starts(b, "!<arch>\n"); }},
    {"application/x-rpm",
     [](Bytes b) {
         return starts(b, {0xED, 0xAB, 0xEE, 0xDB});
     }},
    {"application/x-iso9660-image", [](Bytes b) { return has_at(b, 0x8001, "CD001"); }},
    {"application/x-cpio",
     [](Bytes b) {
         return starts(b, "070707") || starts(b, "070701") || starts(b, "070702") ||
                starts(b, {0xC7, 0x71}) || starts(b, {0x71, 0xC7});
     }},
    {"application/x-lzh-compressed",
     [](Bytes b) { return has_at(b, 2, "-lh") && has_at(b, 6, "-"); }},
    {"application/x-xar", [](Bytes b) { return starts(b, "xar!"); }},
    {"application/x-arj",
     [](Bytes b) {
         return starts(b, {0x60, 0xEA});
     }},

    // Text.
    {"text/html", html},
    {"text/xml", [](Bytes b) { return starts(skip_text_space(b), "<?xml"); }},
    {"text/x-shellscript", [](Bytes b) { return starts(b, "#!"); }},
};

}  // namespace

std::span<const ContentSignature> content_signatures() {
    return k_signatures;
}

std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> content) {
    if (content.empty()) {
        return std::nullopt;
    }
    for (const auto& signature : k_signatures) {
        if (signature.matches(content)) {
            return signature.type;
        }
    }
    return std::nullopt;
}

}  // namespace frelt
