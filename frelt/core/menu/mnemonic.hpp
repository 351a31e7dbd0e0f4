#pragma once

// A menu text's mnemonic, the letter the user presses with Alt to open or
// choose the item. Pages mark it as desktops' menus do: "&File" marks F,
// "&&" is a literal "&". Only "&" before an ASCII letter marks, and only the
// first such letter of a text; any other "&" (before a space, a digit, a
// non-ASCII letter, another mark's letter, or at the end) stays literal, so
// texts written without mnemonics in mind ("Ping & Pong", "A&") read as typed.

#include <optional>
#include <string>
#include <string_view>

namespace frelt {

struct Mnemonic {
    std::string plain;  // the text as shown, without the mark
    // Where the marked letter is in `plain`, if there is one.
    std::optional<std::size_t> at;
};

Mnemonic parse_mnemonic(std::string_view text);

// The text in a platform's syntax whose mnemonic mark is `marker` ('_' on GTK
// and dbusmenu, '&' on Win32): the marker before the mnemonic letter and
// every literal marker doubled.
std::string mnemonic_text(std::string_view text, char marker);

}  // namespace frelt
