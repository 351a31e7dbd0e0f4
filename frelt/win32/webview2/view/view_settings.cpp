#include "view_settings.hpp"

#include <string>

#include "../com_ptr.hpp"
#include "../hresult_text.hpp"

namespace frelt::win32::webview2 {

namespace {

BOOL flag(bool on) {
    return on ? TRUE : FALSE;
}

Result<void> check(HRESULT result, const char* setting) {
    if (FAILED(result)) {
        return Error{std::string("the web view refused its setting ") + setting + ": " +
                     hresult_text(result)};
    }
    return {};
}

}  // namespace

Result<void> apply_settings(ICoreWebView2& webview, const WindowConfig& config) {
    ComPtr<ICoreWebView2Settings> settings;
    if (HRESULT got = webview.get_Settings(settings.out()); FAILED(got) || !settings) {
        return Error{"the web view's settings could not be reached: " + hresult_text(got)};
    }
    FRELT_TRY_VOID(check(settings->put_IsStatusBarEnabled(FALSE), "IsStatusBarEnabled"));
    FRELT_TRY_VOID(check(settings->put_AreDevToolsEnabled(flag(config.devtools.value_or(false))),
                         "AreDevToolsEnabled"));
    FRELT_TRY_VOID(
        check(settings->put_IsScriptEnabled(flag(!config.javascript_disabled)), "IsScriptEnabled"));
    FRELT_TRY_VOID(check(settings->put_IsWebMessageEnabled(TRUE), "IsWebMessageEnabled"));
    FRELT_TRY_VOID(check(settings->put_IsZoomControlEnabled(flag(config.zoom_hotkeys_enabled)),
                         "IsZoomControlEnabled"));
    if (auto pinch = query<ICoreWebView2Settings5>(settings.get())) {
        FRELT_TRY_VOID(check(pinch->put_IsPinchZoomEnabled(flag(config.zoom_hotkeys_enabled)),
                             "IsPinchZoomEnabled"));
    }
    if (auto swipe = query<ICoreWebView2Settings6>(settings.get())) {
        FRELT_TRY_VOID(
            check(swipe->put_IsSwipeNavigationEnabled(FALSE), "IsSwipeNavigationEnabled"));
    }
    return {};
}

}  // namespace frelt::win32::webview2
