#pragma once

namespace frelt::win32::webview2 {

// The runtime's extra command line when the window sets none of its own: no pop-up
// helper windows of the browser, no reputation checks, and media that may
// play without a user gesture.
inline constexpr const wchar_t* k_default_browser_arguments =
    L"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
    L"--autoplay-policy=no-user-gesture-required";

}  // namespace frelt::win32::webview2
