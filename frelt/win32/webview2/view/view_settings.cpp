#include "view_settings.hpp"

#include "../com_ptr.hpp"

namespace frelt::win32::webview2 {

void apply_settings(ICoreWebView2& webview, const WindowConfig& config) {
    ComPtr<ICoreWebView2Settings> settings;
    if (FAILED(webview.get_Settings(settings.out())) || !settings) {
        return;
    }
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_IsScriptEnabled(config.javascript_disabled ? FALSE : TRUE);
    settings->put_IsWebMessageEnabled(TRUE);
    settings->put_IsZoomControlEnabled(config.zoom_hotkeys_enabled ? TRUE : FALSE);
    // Later settings exist only in newer runtimes; an older one keeps its own.
    if (auto pinch = query<ICoreWebView2Settings5>(settings.get())) {
        pinch->put_IsPinchZoomEnabled(config.zoom_hotkeys_enabled ? TRUE : FALSE);
    }
    if (auto swipe = query<ICoreWebView2Settings6>(settings.get())) {
        swipe->put_IsSwipeNavigationEnabled(FALSE);
    }
}

}  // namespace frelt::win32::webview2
