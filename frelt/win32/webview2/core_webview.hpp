#pragma once

#include "navigation.hpp"
#include "settings.hpp"
#include "types.hpp"
#include "web_message.hpp"
#include "web_resource.hpp"

namespace frelt::win32::webview2 {

// The runtime's interfaces keep their published method names.
// NOLINTBEGIN(readability-identifier-naming)

struct ICoreWebView2;

struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
    static constexpr IID iid = {
        0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

// Raised when a new document starts loading; its arguments are not read.
struct ICoreWebView2ContentLoadingEventHandler : IUnknown {
    static constexpr IID iid = {
        0x364471e7, 0xf2be, 0x4910, {0xbd, 0xba, 0xd7, 0x20, 0x77, 0xd5, 0x1c, 0x4b}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};

// What ended: the host acts only on the page's own content process.
enum class ProcessFailedKind : int {
    browser_process_exited = 0,
    render_process_exited = 1,
    render_process_unresponsive = 2,
};

struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
    static constexpr IID iid = {
        0x8155a9a4, 0x1474, 0x4a86, {0x8c, 0xae, 0x15, 0x1b, 0x0f, 0xa6, 0xb8, 0xca}};
    virtual HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(ProcessFailedKind* kind) = 0;
};

struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
    static constexpr IID iid = {
        0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ProcessFailedEventArgs* args) = 0;
};

struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
    static constexpr IID iid = {
        0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
    static constexpr IID iid = {
        0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
    static constexpr IID iid = {
        0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT result, LPCWSTR id) = 0;
};

struct ICoreWebView2ExecuteScriptCompletedHandler : IUnknown {
    static constexpr IID iid = {
        0x49511172, 0xcc67, 0x4bca, {0x99, 0x23, 0x13, 0x71, 0x12, 0xf4, 0xc4, 0xcc}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT result, LPCWSTR json) = 0;
};

// A page asks for a new window (window.open, a link with a target). Marked
// handled with no new web view set, the runtime opens nothing and the page
// gets a window object that never loads.
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
    static constexpr IID iid = {
        0x34acb11c, 0xfc37, 0x4418, {0x91, 0x32, 0xf9, 0xc2, 0x1d, 0x1e, 0xaf, 0xb9}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_NewWindow(IUnknown* window) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NewWindow(IUnknown** window) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) = 0;
};

struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
    static constexpr IID iid = {
        0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};

// The web view itself. Events the host does not follow keep their slots with
// an opaque handler.
struct ICoreWebView2 : IUnknown {
    static constexpr IID iid = {
        0x76eceacb, 0x0462, 0x4d94, {0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e}};
    using Token = EventRegistrationToken;

    virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationStarting(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ContentLoading(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_SourceChanged(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_SourceChanged(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_HistoryChanged(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_HistoryChanged(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_NavigationCompleted(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(Token token) = 0;
    // A frame's navigations, with the same handler and arguments as the top
    // document's.
    virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(IUnknown* handler,
                                                                   Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_PermissionRequested(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_PermissionRequested(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ProcessFailed(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* done) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* done) = 0;
    virtual HRESULT STDMETHODCALLTYPE CapturePreview(int format, IStream* image,
                                                     IUnknown* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reload() = 0;
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) = 0;
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(LPCWSTR method, LPCWSTR params,
                                                                 IUnknown* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE GoBack() = 0;
    virtual HRESULT STDMETHODCALLTYPE GoForward() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(LPCWSTR event,
                                                                       IUnknown** receiver) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE
    add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR name, VARIANT* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(IUnknown* handler,
                                                                           Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ContainsFullScreenElementChanged(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* contains) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
        ICoreWebView2WebResourceRequestedEventHandler* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                                    WebResourceContext kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR uri,
                                                                       WebResourceContext kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(Token token) = 0;
};

// NOLINTEND(readability-identifier-naming)

}  // namespace frelt::win32::webview2
