// The image plug-in's PNG path: arbitrary files through decode_png with the
// limits a web view has, as from_bytes and from_path use it. After each
// mutation the file mostly keeps the PNG signature and every chunk's CRC is
// made right again, so changed chunks reach the decoder instead of failing its
// checksum test (which matters most when libpng is the system's and the
// fuzzer cannot see inside it).
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frelt/core/image/image_limits.hpp"
#include "frelt/core/image/png_decode.hpp"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

constexpr std::uint8_t k_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::uint32_t read_u32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

void write_u32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// Rewrites the CRC of every whole chunk; a chunk cut short by the end is left.
void repair_chunks(std::uint8_t* data, std::size_t size) {
    std::size_t at = sizeof(k_signature);
    while (at + 12 <= size) {
        std::size_t length = read_u32(data + at);
        if (length > size - at - 12) {
            return;
        }
        auto crc = crc32(0, data + at + 4, static_cast<uInt>(length + 4));
        write_u32(data + at + 8 + length, static_cast<std::uint32_t>(crc));
        at += 12 + length;
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, max_size);
    // Now and then a file is left as mutated, so the signature test is tried too.
    if (seed % 16 == 0 || size < sizeof(k_signature)) {
        return size;
    }
    std::memcpy(data, k_signature, sizeof(k_signature));
    repair_chunks(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // A web view that already holds some images, so the budget is tried too.
    std::uint64_t held = size > 0 ? (bytes[size - 1] % 5) * (frelt::k_max_image_bytes - 1) : 0;
    bool asked = false;
    auto decoded = frelt::decode_png(std::span(bytes, size), [&](std::uint32_t w, std::uint32_t h) {
        asked = true;
        return frelt::admit_image(w, h, held);
    });
    if (decoded) {
        check(asked);
        const auto& image = *decoded;
        check(image.width > 0 && image.height > 0);
        check(image.rgba.size() == std::uint64_t{image.width} * image.height * 4);
        check(image.rgba.size() <= frelt::k_max_image_bytes);
        check(held + image.rgba.size() <= frelt::k_max_webview_image_bytes);
    }
    return 0;
}
