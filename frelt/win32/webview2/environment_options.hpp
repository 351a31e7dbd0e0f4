#pragma once

#include <string>

#include "com_object.hpp"
#include "environment.hpp"

namespace frelt::win32::webview2 {

// The options the runtime reads when it creates an environment: the browser
// arguments, and nothing else set.
class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
public:
    explicit EnvironmentOptions(std::wstring browser_arguments)
        : m_browser_arguments(std::move(browser_arguments)) {}

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override;
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override;

private:
    std::wstring m_browser_arguments;
    std::wstring m_language;
    // The oldest runtime that has every interface the host asks for first.
    std::wstring m_target_version = L"86.0.616.0";
    BOOL m_single_sign_on = FALSE;
};

}  // namespace frelt::win32::webview2
