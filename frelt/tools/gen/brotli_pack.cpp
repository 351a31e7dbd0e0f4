#include "brotli_pack.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <utility>

#include "../../core/assets/brotli_stream.hpp"

namespace frelt::gen {

namespace {

// Packs bits least significant first, as Brotli reads them.
class BitWriter {
public:
    void write(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (m_bit == 0) {
                m_bytes.push_back(0);
            }
            m_bytes.back() |= static_cast<std::uint8_t>(((value >> i) & 1U) << m_bit);
            m_bit = (m_bit + 1) % 8;
        }
    }

    // Pads to the next byte boundary with zero bits.
    void align() { m_bit = 0; }

    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    int m_bit = 0;
};

constexpr std::size_t k_max_meta_block = std::size_t{1} << 24;

// WBITS 22 is a 1 followed by the three bits of 22 - 17.
void write_window_bits(BitWriter& bits) {
    bits.write(1, 1);
    bits.write(k_pack_window_bits - 17, 3);
}

// ISLAST = 0, MNIBBLES, MLEN - 1, ISUNCOMPRESSED = 1, then padding. The
// fewest nibbles that hold the length: more with a zero top nibble is invalid.
void write_uncompressed_header(BitWriter& bits, std::size_t length) {
    std::uint32_t value = static_cast<std::uint32_t>(length - 1);
    std::uint32_t nibbles = value < (1U << 16) ? 4 : value < (1U << 20) ? 5 : 6;
    bits.write(0, 1);
    bits.write(nibbles - 4, 2);
    bits.write(value, static_cast<int>(nibbles * 4));
    bits.write(1, 1);
    bits.align();
}

}  // namespace

std::vector<std::uint8_t> stored_brotli_stream(std::span<const std::uint8_t> content) {
    BitWriter bits;
    write_window_bits(bits);
    for (std::size_t offset = 0; offset < content.size(); offset += k_max_meta_block) {
        auto block = content.subspan(offset, std::min(k_max_meta_block, content.size() - offset));
        write_uncompressed_header(bits, block.size());
        bits.bytes().insert(bits.bytes().end(), block.begin(), block.end());
    }
    bits.write(1, 1);  // ISLAST
    bits.write(1, 1);  // ISLASTEMPTY
    return std::move(bits.bytes());
}

Result<std::vector<std::uint8_t>> pack_brotli(std::span<const std::uint8_t> content) {
    std::vector<std::uint8_t> stream;
    if (!content.empty()) {
        std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
        stream.resize(size);
        if (size == 0 || BrotliEncoderCompress(BROTLI_MAX_QUALITY, k_pack_window_bits,
                                               BROTLI_MODE_GENERIC, content.size(), content.data(),
                                               &size, stream.data()) == BROTLI_FALSE) {
            return Error{"the Brotli encoder failed"};
        }
        stream.resize(size);
    }
    if (stream.empty() || stream.size() >= content.size()) {
        stream = stored_brotli_stream(content);
    }
    auto decoded = brotli_decode(stream);
    if (!decoded || !std::equal(decoded->begin(), decoded->end(), content.begin(), content.end())) {
        return Error{"the packed stream does not decode to the content"};
    }
    return stream;
}

}  // namespace frelt::gen
