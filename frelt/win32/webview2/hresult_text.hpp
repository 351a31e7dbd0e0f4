#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace frelt::win32::webview2 {

// An HRESULT the way the runtime's documentation spells it, e.g. "0x80070005".
inline std::string hresult_text(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

}  // namespace frelt::win32::webview2
