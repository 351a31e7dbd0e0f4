// The PNG decoder of the image plug-in: what a file costs follows its pixels,
// whatever else it carries.
#include "frelt/core/image/png_decode.hpp"

#include <gtest/gtest.h>

#include <string>

#include "frelt/core/image/image_limits.hpp"
#include "frelt/core/image/png_image_data.hpp"
#include "png_fixtures.hpp"

namespace {

using png_test::chunk;
using png_test::with_chunks;

frelt::Result<frelt::RgbaImage> decode(const std::vector<std::uint8_t>& file) {
    return frelt::decode_png(
        file, [](std::uint32_t w, std::uint32_t h) { return frelt::admit_image(w, h, 0); });
}

// The chunk types of a file, in order.
std::vector<std::string> chunk_types(const std::vector<std::uint8_t>& file) {
    std::vector<std::string> types;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::size_t length = (std::size_t{file[at]} << 24) | (std::size_t{file[at + 1]} << 16) |
                             (std::size_t{file[at + 2]} << 8) | file[at + 3];
        types.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        at += 12 + length;
    }
    return types;
}

// The file without its chunks of one type.
std::vector<std::uint8_t> without(std::vector<std::uint8_t> file, const char* type) {
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::size_t length = (std::size_t{file[at]} << 24) | (std::size_t{file[at + 1]} << 16) |
                             (std::size_t{file[at + 2]} << 8) | file[at + 3];
        if (std::memcmp(file.data() + at + 4, type, 4) == 0) {
            file.erase(file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        } else {
            at += 12 + length;
        }
    }
    return file;
}

TEST(PngDecode, ChunksThatDoNotShapePixelsAreLeftOut) {
    // IHDR, IDAT, IEND.
    const auto base = without(png_test::solid_png(2, 2), "sRGB");
    const auto text = chunk("tEXt", {'k', 0, 'v'});
    const auto ztxt = png_test::compressed_zeros_text("zTXt", 100);
    const auto gama = chunk("gAMA", {0, 1, 0x86, 0xa0});
    const auto time = chunk("tIME", {7, 0xea, 12, 25, 0, 0, 0});
    const auto private_chunk = chunk("prVt", {1, 2, 3});
    const auto critical_unknown = chunk("CRIT", {});
    const auto trns = chunk("tRNS", {0, 1, 0, 2, 0, 3});
    const auto srgb = chunk("sRGB", {0});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<std::string> kept;  // empty when nothing is left out
    };
    auto cat = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (const auto& part : parts) {
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    };
    const std::vector<Case> cases{
        {"plain", base, {}},
        {"colour chunks only", with_chunks(base, cat({gama, srgb, trns})), {}},
        {"an unknown critical chunk, which libpng refuses",
         with_chunks(base, critical_unknown),
         {}},
        {"text around the pixels",
         with_chunks(base, cat({text, ztxt, gama}), cat({ztxt, time})),
         {"IHDR", "gAMA", "IDAT", "IEND"}},
        {"metadata beside colour chunks",
         with_chunks(base, cat({srgb, private_chunk, time, trns, critical_unknown})),
         {"IHDR", "sRGB", "tRNS", "CRIT", "IDAT", "IEND"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto kept = frelt::chunks_for_pixels(c.file);
        ASSERT_TRUE(kept) << kept.error().message;
        if (c.kept.empty()) {
            EXPECT_FALSE(*kept);
        } else {
            ASSERT_TRUE(*kept);
            EXPECT_EQ(chunk_types(**kept), c.kept);
            EXPECT_EQ(std::vector(kept->value().begin(), kept->value().begin() + 8),
                      std::vector(c.file.begin(), c.file.begin() + 8));
        }
    }
    // Before the header nothing is judged: libpng refuses the file itself.
    auto text_first = base;
    text_first.insert(text_first.begin() + 8, text.begin(), text.end());
    auto kept = frelt::chunks_for_pixels(text_first);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(*kept);
    EXPECT_FALSE(decode(text_first));
}

// Hundreds of text chunks of compressed zeros (each would inflate to 8 MB)
// give the same pixels as the plain file, and chunks that do shape pixels
// still do.
TEST(PngDecode, CompressedTextCostsNothingAndColourChunksStillCount) {
    // Without its sRGB chunk, which would take precedence over a gamma.
    const auto base = without(png_test::solid_png(3, 2), "sRGB");
    const auto ztxt = png_test::compressed_zeros_text("zTXt", 8 << 20);
    const auto itxt = png_test::compressed_zeros_text("iTXt", 8 << 20);
    std::vector<std::uint8_t> bombs;
    for (int i = 0; i < 300; ++i) {
        const auto& one = i % 3 == 0 ? itxt : ztxt;
        bombs.insert(bombs.end(), one.begin(), one.end());
    }
    const auto linear = chunk("gAMA", {0, 1, 0x86, 0xa0});  // gamma 1.0

    auto plain = decode(base);
    ASSERT_TRUE(plain) << plain.error().message;
    auto bombed = decode(with_chunks(base, bombs, bombs));
    ASSERT_TRUE(bombed) << bombed.error().message;
    EXPECT_EQ(bombed->rgba, plain->rgba);
    EXPECT_EQ(bombed->width, 3U);
    EXPECT_EQ(bombed->height, 2U);

    auto with_gamma = decode(with_chunks(base, linear));
    ASSERT_TRUE(with_gamma) << with_gamma.error().message;
    EXPECT_NE(with_gamma->rgba, plain->rgba);
    auto bombs_then_gamma = bombs;
    bombs_then_gamma.insert(bombs_then_gamma.end(), linear.begin(), linear.end());
    auto gamma_among_bombs = decode(with_chunks(base, bombs_then_gamma, bombs));
    ASSERT_TRUE(gamma_among_bombs) << gamma_among_bombs.error().message;
    EXPECT_EQ(gamma_among_bombs->rgba, with_gamma->rgba);
}

// Image data past the last row is not inflated: a few kilobytes of
// compressed zeros behind one pixel cost that pixel, and give the pixels the
// exact rows give.
TEST(PngDecode, ImageDataBeyondTheRowsIsCutBeforeDecoding) {
    struct Case {
        const char* name;
        std::uint32_t width, height;
        std::uint8_t depth, colour;
        bool interlaced;
        std::size_t row_bytes;  // all rows of all passes, filter bytes included
    };
    const std::vector<Case> cases{
        {"RGBA 1 x 1", 1, 1, 8, 6, false, 5},
        {"grey 1-bit 9 x 2", 9, 2, 1, 0, false, 2 * 3},
        {"RGB 16-bit 3 x 2", 3, 2, 16, 2, false, 2 * 19},
        // Passes of 1x1, 1x1, 2x1, 2x2, 4x2, 4x4, 8x4 pixels of 4 bytes.
        {"interlaced RGBA 8 x 8", 8, 8, 8, 6, true, 5 + 5 + 9 + 2 * 9 + 2 * 17 + 4 * 17 + 4 * 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> rows(c.row_bytes, 1);  // 1: the "sub" filter, and data
        auto exact =
            png_test::png_of_rows(c.width, c.height, c.depth, c.colour, c.interlaced, rows);
        auto too_much = rows;
        too_much.resize(rows.size() + (16U << 20));
        auto padded =
            png_test::png_of_rows(c.width, c.height, c.depth, c.colour, c.interlaced, too_much);
        ASSERT_LT(padded.size(), 100'000U);

        EXPECT_FALSE(frelt::without_excess_image_data(exact));
        auto cut = frelt::without_excess_image_data(padded);
        ASSERT_TRUE(cut);
        EXPECT_EQ(chunk_types(*cut), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        auto want = decode(exact);
        ASSERT_TRUE(want) << want.error().message;
        auto got = decode(padded);
        ASSERT_TRUE(got) << got.error().message;
        EXPECT_EQ(got->rgba, want->rgba);
    }
    // Too little data is libpng's to refuse, as before.
    auto one = png_test::png_of_rows(4, 4, 8, 6, false, std::vector<std::uint8_t>(20, 0));
    EXPECT_FALSE(frelt::without_excess_image_data(one));
    EXPECT_FALSE(decode(one));
}

}  // namespace
