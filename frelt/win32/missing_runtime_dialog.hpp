#pragma once

#include <string_view>

namespace frelt::win32 {

// Where the dialog sends a user who has no web view runtime.
inline constexpr std::wstring_view runtime_download_url =
    L"https://developer.microsoft.com/en-us/microsoft-edge/webview2/";

// The modal task dialog shown when no usable web view runtime is installed;
// returns once the user has closed it. Clicking the link opens the address
// with the system's default handler.
void show_missing_runtime_dialog();

}  // namespace frelt::win32
