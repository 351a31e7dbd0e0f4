#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../../core/result.hpp"

namespace frelt::gen {

// Little-endian fields of a file held in memory; the caller has checked the range.
inline std::uint32_t read_le32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

inline void write_le32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// Range-checked reads: a field past the end is an error naming the file, never a read
// outside it.
class BinaryView {
public:
    BinaryView(std::string_view bytes, std::string_view what) : m_bytes(bytes), m_what(what) {}

    Result<void> check(std::size_t at, std::size_t size) const {
        if (at > m_bytes.size() || size > m_bytes.size() - at) {
            return Error{std::string(m_what) + " is cut short"};
        }
        return {};
    }
    Result<std::uint16_t> u16(std::size_t at) const {
        FRELT_TRY_VOID(check(at, 2));
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(m_bytes[at]) |
                                          static_cast<std::uint8_t>(m_bytes[at + 1]) << 8);
    }
    Result<std::uint32_t> u32(std::size_t at) const {
        FRELT_TRY_VOID(check(at, 4));
        return read_le32(m_bytes, at);
    }

private:
    std::string_view m_bytes;
    std::string_view m_what;
};

}  // namespace frelt::gen
