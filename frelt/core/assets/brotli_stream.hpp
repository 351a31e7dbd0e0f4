#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace frelt {

// The stream header and the first meta-block header of a Brotli stream
// (RFC 7932, sections 9.1 and 9.2), read without decoding anything else.
struct BrotliStreamHeader {
    int window_bits = 0;
    bool is_last = false;        // ISLAST of the first meta-block
    bool is_last_empty = false;  // ISLASTEMPTY: the stream holds no data at all
    bool is_metadata = false;    // MNIBBLES = 0: a metadata block, no output
    bool is_uncompressed = false;
    std::size_t length = 0;        // MLEN of the first meta-block
    std::size_t header_bytes = 0;  // bytes before an uncompressed block's data
};

// Nothing if the bytes end before the header does or the window is reserved.
std::optional<BrotliStreamHeader> read_brotli_header(std::span<const std::uint8_t> stream);

// Decodes one complete stream into a new buffer. Nothing if the stream is
// malformed, truncated or followed by further bytes.
std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream);

// The same for a stream known to decode to exactly `size` bytes: the buffer
// is taken once, and a stream that gives more or fewer counts as malformed.
std::optional<std::vector<std::uint8_t>> brotli_decode_exact(std::span<const std::uint8_t> stream,
                                                             std::size_t size);

}  // namespace frelt
