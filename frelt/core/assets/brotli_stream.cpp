#include "brotli_stream.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace frelt {

namespace {

// Reads bits least significant first, as Brotli packs them.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<std::uint32_t> read(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            std::size_t byte = m_position / 8;
            if (byte >= m_bytes.size()) {
                return std::nullopt;
            }
            std::uint32_t bit = (m_bytes[byte] >> (m_position % 8)) & 1U;
            value |= bit << i;
            ++m_position;
        }
        return value;
    }

    std::size_t bytes_used() const { return (m_position + 7) / 8; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

std::optional<int> read_window_bits(BitReader& bits) {
    auto first = bits.read(1);
    if (!first) {
        return std::nullopt;
    }
    if (*first == 0) {
        return 16;
    }
    auto n = bits.read(3);
    if (!n) {
        return std::nullopt;
    }
    if (*n != 0) {
        return 17 + static_cast<int>(*n);
    }
    auto m = bits.read(3);
    if (!m || *m == 1) {  // 1 is reserved
        return std::nullopt;
    }
    return *m == 0 ? 17 : 8 + static_cast<int>(*m);
}

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using DecoderPtr = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

// A meta-block never holds more than 2^24 bytes.
constexpr std::size_t k_max_meta_block = std::size_t{1} << 24;
constexpr std::size_t k_min_growth = 4096;

}  // namespace

std::optional<BrotliStreamHeader> read_brotli_header(std::span<const std::uint8_t> stream) {
    BitReader bits(stream);
    BrotliStreamHeader header;
    auto window = read_window_bits(bits);
    auto is_last = bits.read(1);
    if (!window || !is_last) {
        return std::nullopt;
    }
    header.window_bits = *window;
    header.is_last = *is_last == 1;
    if (header.is_last) {
        auto empty = bits.read(1);
        if (!empty) {
            return std::nullopt;
        }
        header.is_last_empty = *empty == 1;
        if (header.is_last_empty) {
            header.header_bytes = bits.bytes_used();
            return header;
        }
    }
    auto nibbles_code = bits.read(2);
    if (!nibbles_code) {
        return std::nullopt;
    }
    if (*nibbles_code == 3) {
        header.is_metadata = true;
        header.header_bytes = bits.bytes_used();
        return header;
    }
    auto length_minus_one = bits.read(4 * (4 + static_cast<int>(*nibbles_code)));
    if (!length_minus_one) {
        return std::nullopt;
    }
    header.length = static_cast<std::size_t>(*length_minus_one) + 1;
    if (!header.is_last) {
        auto uncompressed = bits.read(1);
        if (!uncompressed) {
            return std::nullopt;
        }
        header.is_uncompressed = *uncompressed == 1;
    }
    header.header_bytes = bits.bytes_used();
    return header;
}

std::optional<std::vector<std::uint8_t>> brotli_decode_exact(std::span<const std::uint8_t> stream,
                                                             std::size_t size) {
    DecoderPtr decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    const std::uint8_t* next_in = stream.data();
    std::size_t available_in = stream.size();
    std::uint8_t scratch = 0;
    std::uint8_t* next_out = out.empty() ? &scratch : out.data();
    std::size_t available_out = out.size();
    auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                &available_out, &next_out, nullptr);
    if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0 || available_out != 0) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream) {
    DecoderPtr decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return std::nullopt;
    }
    // The first meta-block's length is the whole output for the usual
    // single-block streams, so most decodes never grow the buffer.
    std::vector<std::uint8_t> out;
    if (auto header = read_brotli_header(stream)) {
        out.resize(std::min(header->length, k_max_meta_block));
    }
    const std::uint8_t* next_in = stream.data();
    std::size_t available_in = stream.size();
    std::size_t written = 0;
    std::uint8_t scratch = 0;
    for (;;) {
        std::size_t available_out = out.size() - written;
        std::uint8_t* next_out = out.empty() ? &scratch : out.data() + written;
        auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                    &available_out, &next_out, nullptr);
        written = out.size() - available_out;
        if (result == BROTLI_DECODER_RESULT_SUCCESS) {
            if (available_in != 0) {
                return std::nullopt;
            }
            out.resize(written);
            return out;
        }
        if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            return std::nullopt;  // an error, or the input ended mid-stream
        }
        out.resize(out.size() + std::max(out.size(), k_min_growth));
    }
}

}  // namespace frelt
