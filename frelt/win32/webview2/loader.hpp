#pragma once

#include "environment.hpp"

namespace frelt::win32::webview2 {

// The two entry points of the runtime's loader library, looked up by name.
using CreateEnvironmentWithOptions = HRESULT(STDAPICALLTYPE*)(
    LPCWSTR browser_folder, LPCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
// Writes a CoTaskMemAlloc'd version text, or nothing when no runtime is installed.
using GetAvailableBrowserVersionString = HRESULT(STDAPICALLTYPE*)(LPCWSTR browser_folder,
                                                                  LPWSTR* version);

inline constexpr const char* k_create_environment_entry =
    "CreateCoreWebView2EnvironmentWithOptions";
inline constexpr const char* k_browser_version_entry =
    "GetAvailableCoreWebView2BrowserVersionString";
inline constexpr const wchar_t* k_loader_file = L"WebView2Loader.dll";

}  // namespace frelt::win32::webview2
