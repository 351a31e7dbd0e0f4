#include "utf8.hpp"

#include <cstring>
#include <utility>

namespace frelt {

namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at the start of `bytes`, or 0 when it is
// invalid; `consumed` is then how many bytes the replacement character stands
// for (the lead byte and the continuation bytes that were still possible).
std::size_t sequence_length(std::span<const std::uint8_t> bytes, std::size_t& consumed) {
    std::uint8_t lead = bytes[0];
    consumed = 1;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size() || bytes[i] < low || bytes[i] > high) {
            return 0;
        }
        consumed = i + 1;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// Index of the first byte that starts an invalid sequence, or the size.
std::size_t first_invalid(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain ASCII eight bytes at a time: documents are mostly that.
        if (i + 8 <= bytes.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        std::size_t consumed = 0;
        std::size_t length = sequence_length(bytes.subspan(i), consumed);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return bytes.size();
}

template <class Out>
void append_lossy(std::span<const std::uint8_t> bytes, std::size_t start, Out& out) {
    std::size_t i = start;
    while (i < bytes.size()) {
        std::size_t consumed = 0;
        std::size_t length = sequence_length(bytes.subspan(i), consumed);
        if (length == 0) {
            out.insert(out.end(), k_replacement.begin(), k_replacement.end());
            i += consumed;
        } else {
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
                       bytes.begin() + static_cast<std::ptrdiff_t>(i + length));
            i += length;
        }
    }
}

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool is_valid_utf8(std::span<const std::uint8_t> bytes) {
    return first_invalid(bytes) == bytes.size();
}

std::string utf8_lossy(std::string_view text) {
    auto bytes = as_bytes(text);
    std::size_t bad = first_invalid(bytes);
    if (bad == bytes.size()) {
        return std::string(text);
    }
    std::string out(text.substr(0, bad));
    append_lossy(bytes, bad, out);
    return out;
}

void make_utf8_lossy(std::vector<std::uint8_t>& bytes) {
    std::size_t bad = first_invalid(bytes);
    if (bad == bytes.size()) {
        return;
    }
    std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bad));
    out.reserve(bytes.size() + 16);
    append_lossy(bytes, bad, out);
    bytes = std::move(out);
}

}  // namespace frelt
