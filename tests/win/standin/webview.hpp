#pragma once

#include <string>
#include <vector>

#include "frame.hpp"
#include "objects.hpp"

namespace standin {

// The web view: records settings, scripts, filters and navigations, and once
// the host navigates, plays the test's scenario against the host's handlers.
class WebView final
    : public ComObject<ICoreWebView2_4, ICoreWebView2_3, ICoreWebView2_2, ICoreWebView2> {
public:
    WebView(HWND parent, int environment_serial);
    ~WebView() override;

    using Token = EventRegistrationToken;

    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override;
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR) override;
    HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler*,
                                                     Token*) override;
    HRESULT STDMETHODCALLTYPE remove_NavigationStarting(Token) override;
    HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler*,
                                                 Token*) override;
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                                Token* token) override;
    HRESULT STDMETHODCALLTYPE remove_ProcessFailed(Token) override;
    HRESULT STDMETHODCALLTYPE remove_ContentLoading(Token) override;
    HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* handler, Token* token) override;
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(Token) override;
    HRESULT STDMETHODCALLTYPE add_NewWindowRequested(
        ICoreWebView2NewWindowRequestedEventHandler* handler, Token* token) override;
    HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(Token) override;

#define STANDIN_NO_EVENT(name)                                         \
    HRESULT STDMETHODCALLTYPE add_##name(IUnknown*, Token*) override { \
        return unimplemented("ICoreWebView2.add_" #name);              \
    }                                                                  \
    HRESULT STDMETHODCALLTYPE remove_##name(Token) override {          \
        return unimplemented("ICoreWebView2.remove_" #name);           \
    }
    STANDIN_NO_EVENT(SourceChanged)
    STANDIN_NO_EVENT(HistoryChanged)
    STANDIN_NO_EVENT(NavigationCompleted)
    STANDIN_NO_EVENT(FrameNavigationCompleted)
    STANDIN_NO_EVENT(ScriptDialogOpening)
    STANDIN_NO_EVENT(PermissionRequested)
    STANDIN_NO_EVENT(DocumentTitleChanged)
    STANDIN_NO_EVENT(ContainsFullScreenElementChanged)
    STANDIN_NO_EVENT(WindowCloseRequested)

    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR script,
        ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* done) override;
    HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR) override;
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                            ICoreWebView2ExecuteScriptCompletedHandler*) override;
    HRESULT STDMETHODCALLTYPE CapturePreview(int, IStream*, IUnknown*) override;
    HRESULT STDMETHODCALLTYPE Reload() override;
    HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override;
    HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler*,
                                                     Token*) override;
    HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(Token) override;
    HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(LPCWSTR, LPCWSTR, IUnknown*) override;
    HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32*) override;
    HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL*) override;
    HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL*) override;
    HRESULT STDMETHODCALLTYPE GoBack() override;
    HRESULT STDMETHODCALLTYPE GoForward() override;
    HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(LPCWSTR, IUnknown**) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR*) override;
    HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR, VARIANT*) override;
    HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR) override;
    HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override;
    HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL*) override;
    HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
        ICoreWebView2WebResourceRequestedEventHandler* handler, Token* token) override;
    HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(Token) override;
    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                            WebResourceContext kind) override;
    HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR uri,
                                                               WebResourceContext kind) override;

    STANDIN_NO_EVENT(WebResourceResponseReceived)
    STANDIN_NO_EVENT(DOMContentLoaded)
    STANDIN_NO_EVENT(DownloadStarting)
    HRESULT STDMETHODCALLTYPE NavigateWithWebResourceRequest(IUnknown*) override {
        return unimplemented("ICoreWebView2_2.NavigateWithWebResourceRequest");
    }
    HRESULT STDMETHODCALLTYPE get_CookieManager(IUnknown**) override {
        return unimplemented("ICoreWebView2_2.get_CookieManager");
    }
    HRESULT STDMETHODCALLTYPE get_Environment(IUnknown**) override {
        return unimplemented("ICoreWebView2_2.get_Environment");
    }
    HRESULT STDMETHODCALLTYPE TrySuspend(IUnknown*) override {
        return unimplemented("ICoreWebView2_3.TrySuspend");
    }
    HRESULT STDMETHODCALLTYPE Resume() override {
        return unimplemented("ICoreWebView2_3.Resume");
    }
    HRESULT STDMETHODCALLTYPE get_IsSuspended(BOOL*) override {
        return unimplemented("ICoreWebView2_3.get_IsSuspended");
    }
    HRESULT STDMETHODCALLTYPE SetVirtualHostNameToFolderMapping(LPCWSTR, LPCWSTR, int) override {
        return unimplemented("ICoreWebView2_3.SetVirtualHostNameToFolderMapping");
    }
    HRESULT STDMETHODCALLTYPE ClearVirtualHostNameToFolderMapping(LPCWSTR) override {
        return unimplemented("ICoreWebView2_3.ClearVirtualHostNameToFolderMapping");
    }
    HRESULT STDMETHODCALLTYPE add_FrameCreated(ICoreWebView2FrameCreatedEventHandler* handler,
                                               Token* token) override;
    HRESULT STDMETHODCALLTYPE remove_FrameCreated(Token) override;
#undef STANDIN_NO_EVENT

    // The scenario's steps, as the runtime would raise them.
    void request(const std::string& url, const Json& headers);
    void deliver_message(const std::string& text, const std::string& source);
    void deliver_frame_message(const std::string& text, const std::string& source);
    void fail_process(int kind);
    bool navigation_allowed(const std::string& url);
    bool frame_navigation_allowed(const std::string& url);
    void request_new_window(const std::string& url);
    // Registered through the controller, which raises the event.
    HRESULT add_accelerator_key_handler(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                                        Token* token);
    void press_key(const Json& step);
    void tray_message(const Json& step);

private:
    void start_scenario();
    void run_step(std::size_t index);
    void navigated();

    HWND m_parent;
    int m_environment;
    // This web view's number in the process, from 1; a step may name the
    // web views it is for.
    int m_serial;
    // Closed by the runtime with its browser process: it plays no more steps.
    bool m_gone = false;
    ComPtr<Settings> m_settings;
    std::string m_source;
    bool m_navigated = false;
    std::vector<std::wstring> m_filters;
    std::vector<ComPtr<ICoreWebView2WebResourceRequestedEventHandler>> m_resource_handlers;
    std::vector<ComPtr<ICoreWebView2WebMessageReceivedEventHandler>> m_message_handlers;
    std::vector<ComPtr<ICoreWebView2NavigationStartingEventHandler>> m_navigation_handlers;
    std::vector<ComPtr<ICoreWebView2NavigationStartingEventHandler>> m_frame_navigation_handlers;
    std::vector<ComPtr<ICoreWebView2NewWindowRequestedEventHandler>> m_new_window_handlers;
    std::vector<ComPtr<ICoreWebView2ContentLoadingEventHandler>> m_loading_handlers;
    std::vector<ComPtr<ICoreWebView2FrameCreatedEventHandler>> m_frame_handlers;
    std::vector<ComPtr<ICoreWebView2ProcessFailedEventHandler>> m_failure_handlers;
    std::vector<ComPtr<ICoreWebView2AcceleratorKeyPressedEventHandler>> m_key_handlers;
    ComPtr<Frame> m_frame;
    std::vector<Json> m_steps;
    int m_scripts = 0;
};

}  // namespace standin
