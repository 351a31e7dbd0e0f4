#pragma once

// The stand-in's runtime objects: each records what the host does to it and
// answers the way the runtime would.
#include <map>
#include <string>
#include <vector>

#include "../../../frelt/win32/webview2/com_object.hpp"
#include "../../../frelt/win32/webview2/controller.hpp"
#include "../../../frelt/win32/webview2/core_webview.hpp"
#include "../../../frelt/win32/webview2/environment.hpp"
#include "recorder.hpp"

namespace standin {

using namespace frelt::win32::webview2;
using frelt::win32::ComPtr;

// A call the stand-in has no answer for; recorded, so a test sees it.
HRESULT unimplemented(const char* method);

// An event handler the host registers: recorded and kept, its token its
// place in the list.
template <class Handler>
HRESULT add_handler(const char* call, std::vector<ComPtr<Handler>>& handlers, Handler* handler,
                    EventRegistrationToken* token) {
    record(Json{{"call", call}});
    handlers.push_back(ComPtr<Handler>::retain(handler));
    token->value = static_cast<__int64>(handlers.size());
    return S_OK;
}

class Settings final
    : public ComObject<ICoreWebView2Settings6, ICoreWebView2Settings5, ICoreWebView2Settings4,
                       ICoreWebView2Settings3, ICoreWebView2Settings2, ICoreWebView2Settings> {
public:
    Settings();
    // Every setting's present value, by name.
    Json state() const;

#define STANDIN_BOOL_SETTING(name)                               \
    HRESULT STDMETHODCALLTYPE get_##name(BOOL* value) override { \
        return get(#name, value);                                \
    }                                                            \
    HRESULT STDMETHODCALLTYPE put_##name(BOOL value) override {  \
        return put(#name, value);                                \
    }

    STANDIN_BOOL_SETTING(IsScriptEnabled)
    STANDIN_BOOL_SETTING(IsWebMessageEnabled)
    STANDIN_BOOL_SETTING(AreDefaultScriptDialogsEnabled)
    STANDIN_BOOL_SETTING(IsStatusBarEnabled)
    STANDIN_BOOL_SETTING(AreDevToolsEnabled)
    STANDIN_BOOL_SETTING(AreDefaultContextMenusEnabled)
    STANDIN_BOOL_SETTING(AreHostObjectsAllowed)
    STANDIN_BOOL_SETTING(IsZoomControlEnabled)
    STANDIN_BOOL_SETTING(IsBuiltInErrorPageEnabled)
    STANDIN_BOOL_SETTING(AreBrowserAcceleratorKeysEnabled)
    STANDIN_BOOL_SETTING(IsPasswordAutosaveEnabled)
    STANDIN_BOOL_SETTING(IsGeneralAutofillEnabled)
    STANDIN_BOOL_SETTING(IsPinchZoomEnabled)
    STANDIN_BOOL_SETTING(IsSwipeNavigationEnabled)
#undef STANDIN_BOOL_SETTING

    HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR* agent) override;
    HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR agent) override;

private:
    HRESULT get(const char* name, BOOL* value);
    HRESULT put(const char* name, BOOL value);

    std::map<std::string, bool> m_values;
};

class WebView;

class Controller final : public ComObject<ICoreWebView2Controller4, ICoreWebView2Controller3,
                                          ICoreWebView2Controller2, ICoreWebView2Controller> {
public:
    Controller(HWND parent, ComPtr<WebView> webview);
    ~Controller() override;

    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override;
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
    HRESULT STDMETHODCALLTYPE get_ZoomFactor(double*) override;
    HRESULT STDMETHODCALLTYPE put_ZoomFactor(double) override;
    HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(IUnknown*, EventRegistrationToken*) override;
    HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken) override;
    HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT, double) override;
    HRESULT STDMETHODCALLTYPE MoveFocus(int) override;
    HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(IUnknown*, EventRegistrationToken*) override;
    HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken) override;
    HRESULT STDMETHODCALLTYPE add_GotFocus(IUnknown*, EventRegistrationToken*) override;
    HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken) override;
    HRESULT STDMETHODCALLTYPE add_LostFocus(IUnknown*, EventRegistrationToken*) override;
    HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken) override;
    HRESULT STDMETHODCALLTYPE
    add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                              EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken) override;
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) override;
    HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parent) override;
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) override;
    HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(Color*) override;
    HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(Color) override;
    HRESULT STDMETHODCALLTYPE get_RasterizationScale(double*) override;
    HRESULT STDMETHODCALLTYPE put_RasterizationScale(double) override;
    HRESULT STDMETHODCALLTYPE get_ShouldDetectMonitorScaleChanges(BOOL*) override;
    HRESULT STDMETHODCALLTYPE put_ShouldDetectMonitorScaleChanges(BOOL) override;
    HRESULT STDMETHODCALLTYPE add_RasterizationScaleChanged(IUnknown*,
                                                            EventRegistrationToken*) override;
    HRESULT STDMETHODCALLTYPE remove_RasterizationScaleChanged(EventRegistrationToken) override;
    HRESULT STDMETHODCALLTYPE get_BoundsMode(int*) override;
    HRESULT STDMETHODCALLTYPE put_BoundsMode(int) override;
    HRESULT STDMETHODCALLTYPE get_AllowExternalDrop(BOOL* allow) override;
    HRESULT STDMETHODCALLTYPE put_AllowExternalDrop(BOOL allow) override;

private:
    HWND m_parent;
    ComPtr<WebView> m_webview;
    RECT m_bounds{};
    BOOL m_visible = FALSE;
    BOOL m_external_drop = TRUE;
    bool m_closed = false;
};

class Environment final : public ComObject<ICoreWebView2Environment> {
public:
    Environment(std::string user_data_folder, int serial);
    ~Environment() override;

    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE
    CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                              ICoreWebView2WebResourceResponse** response) override;
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override;
    HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(IUnknown*,
                                                             EventRegistrationToken*) override;
    HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override;

private:
    std::string m_folder;
    int m_serial;
};

// Creates the web view's side of the runtime for one controller.
ComPtr<WebView> make_webview(HWND parent, int environment_serial);

}  // namespace standin
