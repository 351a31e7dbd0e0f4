#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace frelt {

// The first control character of a text (C0, DEL, or a C1 control, which UTF-8
// writes as 0xC2 0x80 to 0xC2 0x9F): its byte offset, and how an error names
// it, "a control character (0x0A at byte 20)". Text handed to the system (an
// address, a path) must not hold one: a NUL cuts a C string short, a line
// break starts another argument or log line.
struct ControlChar {
    std::size_t offset = 0;
    unsigned char byte = 0;
    std::string described() const;
};

std::optional<ControlChar> first_control_char(std::string_view text);

}  // namespace frelt
