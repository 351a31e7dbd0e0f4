#include "environment_options.hpp"

#include <cstring>

namespace frelt::win32::webview2 {

namespace {

// The runtime frees what it is handed with CoTaskMemFree.
HRESULT hand_out(const std::wstring& text, LPWSTR* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    auto bytes = (text.size() + 1) * sizeof(wchar_t);
    *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (*out == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(*out, text.c_str(), bytes);
    return S_OK;
}

HRESULT take(LPCWSTR text, std::wstring& into) {
    into = text != nullptr ? text : L"";
    return S_OK;
}

}  // namespace

HRESULT EnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) {
    return hand_out(m_browser_arguments, value);
}
HRESULT EnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) {
    return take(value, m_browser_arguments);
}
HRESULT EnvironmentOptions::get_Language(LPWSTR* value) {
    return hand_out(m_language, value);
}
HRESULT EnvironmentOptions::put_Language(LPCWSTR value) {
    return take(value, m_language);
}
HRESULT EnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) {
    return hand_out(m_target_version, value);
}
HRESULT EnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
    return take(value, m_target_version);
}
HRESULT EnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) {
    if (allow == nullptr) {
        return E_POINTER;
    }
    *allow = m_single_sign_on;
    return S_OK;
}
HRESULT EnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) {
    m_single_sign_on = allow;
    return S_OK;
}

}  // namespace frelt::win32::webview2
