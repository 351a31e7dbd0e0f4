#include "png_image_data.hpp"

#include <zlib.h>

#include <array>
#include <cstring>

namespace frelt {
namespace {

// Deflate gives at most about 1032 bytes for each byte it reads.
constexpr std::uint64_t k_max_inflate_ratio = 1040;

std::uint32_t read_u32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

struct Header {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t bits_per_pixel = 0;
    bool interlaced = false;
};

std::optional<Header> read_header(std::span<const std::uint8_t> file) {
    constexpr std::size_t k_header_end = k_png_signature_size + 8 + 13;
    if (file.size() < k_header_end || read_u32(file.data() + 8) != 13 ||
        std::memcmp(file.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const std::uint8_t* data = file.data() + 16;
    std::uint64_t channels = 0;
    switch (data[9]) {
        case 0:
        case 3:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            return std::nullopt;
    }
    return Header{read_u32(data), read_u32(data + 4), channels * data[8], data[12] == 1};
}

// Bytes of filtered rows the image data holds: a filter byte and the packed
// pixels of every row, of each of the seven passes when interlaced.
std::uint64_t image_data_size(const Header& header) {
    auto rows = [&](std::uint64_t width, std::uint64_t height) {
        return width == 0 || height == 0 ? 0
                                         : height * (1 + (width * header.bits_per_pixel + 7) / 8);
    };
    if (!header.interlaced) {
        return rows(header.width, header.height);
    }
    struct Pass {
        std::uint64_t x0, y0, dx, dy;
    };
    constexpr std::array<Pass, 7> k_passes{{{0, 0, 8, 8},
                                            {4, 0, 8, 8},
                                            {0, 4, 4, 8},
                                            {2, 0, 4, 4},
                                            {0, 2, 2, 4},
                                            {1, 0, 2, 2},
                                            {0, 1, 1, 2}}};
    std::uint64_t total = 0;
    for (const auto& pass : k_passes) {
        auto width = header.width > pass.x0 ? (header.width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        auto height =
            header.height > pass.y0 ? (header.height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        total += rows(width, height);
    }
    return total;
}

struct Chunk {
    std::size_t at = 0;  // offset of its length field
    std::uint32_t length = 0;
};

// Inflates at most `size` bytes of the concatenated data; nothing unless the
// data holds more than that.
std::optional<std::vector<std::uint8_t>> first_bytes_if_more(std::span<const std::uint8_t> file,
                                                             const std::vector<Chunk>& chunks,
                                                             std::size_t size) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    std::uint8_t spare = 0;
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    bool more = false;
    for (const auto& chunk : chunks) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): zlib's input is not written
        stream.next_in = const_cast<Bytef*>(file.data() + chunk.at + 8);
        stream.avail_in = chunk.length;
        while (stream.avail_in > 0) {
            if (stream.avail_out == 0) {
                stream.next_out = &spare;
                stream.avail_out = 1;
            }
            int result = inflate(&stream, Z_NO_FLUSH);
            if (stream.next_out == &spare + 1) {
                more = true;
            }
            if (more || result != Z_OK) {
                break;
            }
        }
        if (more || stream.avail_in > 0) {
            break;
        }
    }
    inflateEnd(&stream);
    if (!more) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> without_excess_image_data(
    std::span<const std::uint8_t> file) {
    auto header = read_header(file);
    if (!header) {
        return std::nullopt;
    }
    std::vector<Chunk> image_data;
    std::uint64_t compressed = 0;
    for (std::size_t at = k_png_signature_size; file.size() - at >= 12;) {
        auto length = read_u32(file.data() + at);
        if (length > file.size() - at - 12) {
            break;
        }
        if (std::memcmp(file.data() + at + 4, "IDAT", 4) == 0) {
            image_data.push_back({at, length});
            compressed += length;
        }
        at += 12 + std::size_t{length};
    }
    const auto needed = image_data_size(*header);
    // Too little data to inflate past the rows: the usual file.
    if (image_data.empty() || compressed * k_max_inflate_ratio <= needed ||
        needed > std::uint64_t{1} << 31) {
        return std::nullopt;
    }
    auto rows = first_bytes_if_more(file, image_data, static_cast<std::size_t>(needed));
    if (!rows) {
        return std::nullopt;
    }
    // Split image data is libpng's to refuse as it is.
    for (std::size_t i = 0; i + 1 < image_data.size(); ++i) {
        if (image_data[i + 1].at != image_data[i].at + 12 + image_data[i].length) {
            return std::nullopt;
        }
    }
    // Stored, not compressed again: libpng's inflate of it is a copy.
    uLongf packed_size = compressBound(static_cast<uLong>(rows->size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, rows->data(), static_cast<uLong>(rows->size()),
                  Z_NO_COMPRESSION) != Z_OK) {
        return std::nullopt;
    }
    packed.resize(packed_size);

    std::vector<std::uint8_t> out(
        file.begin(), file.begin() + static_cast<std::ptrdiff_t>(image_data.front().at));
    auto idat_start = out.size();
    put_u32(out, static_cast<std::uint32_t>(packed.size()));
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), packed.begin(), packed.end());
    put_u32(out, static_cast<std::uint32_t>(
                     crc32(0, out.data() + idat_start + 4, static_cast<uInt>(packed.size() + 4))));
    const auto& last = image_data.back();
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(last.at + 12 + last.length),
               file.end());
    return out;
}

}  // namespace frelt
