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

// The keys with a name of their own; their spelling in accelerator texts is
// the core's (key_text), each backend maps them to its platform's codes.
enum class NamedKey : std::uint8_t {
    enter,
    escape,
    space,
    tab,
    backspace,
    delete_key,
    insert,
    home,
    end,
    page_up,
    page_down,
    up,
    down,
    left,
    right,
    plus,
    minus,
    comma,
    period,
    slash,
};

// Every key an accelerator can name. A backend switches over `kind` (and over
// NamedKey), so the compiler shows it any key it does not map.
struct Key {
    enum class Kind : std::uint8_t { letter, digit, function, named };
    Kind kind = Kind::letter;
    // The field of its kind is set, the others keep their defaults (so that
    // equal keys compare equal): a letter 'A'..'Z' or digit '0'..'9' in
    // `symbol`, a function key's 1..24 in `number`, a named key in `named`.
    char symbol = 0;
    std::uint8_t number = 0;
    NamedKey named = NamedKey::enter;
    bool operator==(const Key&) const = default;
};

// "A", "7", "F5", "PageUp": the key's canonical spelling.
std::string key_text(const Key& key);

// A key combination that chooses a menu item while its window has focus.
struct Accelerator {
    std::uint8_t modifiers = 0;
    Key key;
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
