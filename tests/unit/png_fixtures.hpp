#pragma once

// PNG files made on the spot for the image tests.

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace png_test {

// A real PNG file of a width x height RGBA picture (all one colour, so even a
// large one is a small file).
inline std::vector<std::uint8_t> solid_png(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4, 0x7f);
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> file(size);
    png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr);
    file.resize(size);
    return file;
}

inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void put_chunk(std::vector<std::uint8_t>& out, const char* type,
                      const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    auto start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, out.size() - start)));
}

// A file of some dozens of bytes whose header claims width x height RGBA
// pixels: no pixel data follows, so only the claim can be judged.
inline std::vector<std::uint8_t> claiming_png(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, width);
    put_u32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", {});
    put_chunk(out, "IEND", {});
    return out;
}

// `file` with a chunk after its header that claims `claimed` bytes of data
// and holds a few.
inline std::vector<std::uint8_t> with_oversized_chunk(std::vector<std::uint8_t> file,
                                                      const char* type, std::uint32_t claimed) {
    std::vector<std::uint8_t> chunk;
    put_u32(chunk, claimed);
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), {'a', 'b', 0, 'c'});
    constexpr std::size_t after_header = 8 + 25;
    file.insert(file.begin() + after_header, chunk.begin(), chunk.end());
    return file;
}

// The bytes of one chunk.
inline std::vector<std::uint8_t> chunk(const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    put_chunk(out, type, data);
    return out;
}

// zTXt or iTXt data whose compressed text is `size` zero bytes: a few
// kilobytes in the file for every eight megabytes inflated.
inline std::vector<std::uint8_t> compressed_zeros_text(const char* type, std::size_t size) {
    std::vector<std::uint8_t> zeros(size);
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(size)));
    auto packed_size = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packed_size, zeros.data(), static_cast<uLong>(size), 9);
    packed.resize(packed_size);
    std::vector<std::uint8_t> data{'k', 0};
    if (std::strcmp(type, "iTXt") == 0) {
        data.insert(data.end(), {1, 0, 0, 0});  // compressed, no language, no translation
    } else {
        data.push_back(0);  // the compression method
    }
    data.insert(data.end(), packed.begin(), packed.end());
    return chunk(type, data);
}

// A file of the given header whose one IDAT chunk is `raw` (filtered rows,
// and whatever else) compressed.
inline std::vector<std::uint8_t> png_of_rows(std::uint32_t width, std::uint32_t height,
                                             std::uint8_t depth, std::uint8_t colour,
                                             bool interlaced,
                                             const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, width);
    put_u32(header, height);
    header.insert(header.end(), {depth, colour, 0, 0, static_cast<std::uint8_t>(interlaced)});
    put_chunk(out, "IHDR", header);
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
    auto packed_size = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packed_size);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

// `file` with `before` right after its header and `after` right before IEND.
inline std::vector<std::uint8_t> with_chunks(std::vector<std::uint8_t> file,
                                             const std::vector<std::uint8_t>& before,
                                             const std::vector<std::uint8_t>& after = {}) {
    constexpr std::size_t after_header = 8 + 25;
    constexpr std::size_t iend = 12;
    file.insert(file.end() - iend, after.begin(), after.end());
    file.insert(file.begin() + after_header, before.begin(), before.end());
    return file;
}

}  // namespace png_test
