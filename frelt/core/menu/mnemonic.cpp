#include "mnemonic.hpp"

#include "../ascii.hpp"

namespace frelt {
namespace {

constexpr char k_mark = '&';

}  // namespace

Mnemonic parse_mnemonic(std::string_view text) {
    Mnemonic out;
    out.plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool has_next = i + 1 < text.size();
        if (c == k_mark && has_next && text[i + 1] == k_mark) {
            out.plain += k_mark;
            ++i;
        } else if (c == k_mark && has_next && !out.at && is_ascii_letter(text[i + 1])) {
            out.at = out.plain.size();
        } else {
            out.plain += c;
        }
    }
    return out;
}

std::string mnemonic_text(std::string_view text, char marker) {
    const auto parsed = parse_mnemonic(text);
    std::string out;
    out.reserve(parsed.plain.size() + 2);
    for (std::size_t i = 0; i < parsed.plain.size(); ++i) {
        if (parsed.at == i) {
            out += marker;
        }
        out += parsed.plain[i];
        if (parsed.plain[i] == marker) {
            out += marker;
        }
    }
    return out;
}

}  // namespace frelt
