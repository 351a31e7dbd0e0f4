#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../result.hpp"

namespace frelt {

enum Modifier : std::uint8_t {
    k_modifier_ctrl = 1,
    k_modifier_shift = 2,
    k_modifier_alt = 4,
    k_modifier_super = 8,
};

// A key combination that chooses a menu item while its window has focus.
// `key` is one of the names parse_accelerator admits, in its canonical
// spelling: "A".."Z", "0".."9", "F1".."F24" or a named key ("Enter", "Delete", ...).
struct Accelerator {
    std::uint8_t modifiers = 0;
    std::string key;
    bool operator==(const Accelerator&) const = default;
};

// Reads "Ctrl+Shift+S", "CmdOrCtrl+Q", "alt+F4": modifiers and one key joined
// by "+", letters in any case. A modifier alone is refused, as is a key alone
// or with Shift only (but a function key or Escape), and anything the shell
// cannot name on every platform.
Result<Accelerator> parse_accelerator(std::string_view text);

// The canonical text, "Ctrl+Shift+S".
std::string accelerator_text(const Accelerator& accelerator);

}  // namespace frelt
