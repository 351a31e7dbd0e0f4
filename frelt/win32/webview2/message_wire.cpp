#include "message_wire.hpp"

#include <cwchar>

#include "../../core/bridge/bounded_json.hpp"
#include "../../core/platform/windows/windows_api.hpp"

namespace frelt::win32::webview2 {

namespace {

// More than a transport's id and its line break.
constexpr std::size_t k_head_units = 32;

}  // namespace

PostedText posted_text(const wchar_t* text) {
    std::wstring_view wide(text != nullptr ? text : L"");
    // Each UTF-16 unit is at least one byte of UTF-8, so more units than the
    // bound is more bytes than the bound.
    if (wide.size() > k_max_message_bytes) {
        return {platform::narrow(wide.substr(0, k_head_units)), PostedSize::over_bound};
    }
    return {platform::narrow(wide), PostedSize::within_bound};
}

std::wstring answer_json(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    constexpr std::string_view k_hex = "0123456789abcdef";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += k_hex[byte >> 4];
            quoted += k_hex[byte & 15];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return platform::widen(quoted);
}

}  // namespace frelt::win32::webview2
