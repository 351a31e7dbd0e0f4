#pragma once

#include "core_webview.hpp"

namespace frelt::win32::webview2 {

// The runtime's interfaces keep their published method names.
// NOLINTBEGIN(readability-identifier-naming)

struct ICoreWebView2Frame;

// Later versions of the web view, reached with QueryInterface; the host uses
// only the frame-created event of the fourth.
struct ICoreWebView2_2 : ICoreWebView2 {
    static constexpr IID iid = {
        0x9e8f0cf8, 0xe670, 0x4b5e, {0xb2, 0xbc, 0x73, 0xe0, 0x61, 0xe3, 0x18, 0x4c}};
    virtual HRESULT STDMETHODCALLTYPE add_WebResourceResponseReceived(IUnknown* handler,
                                                                      Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebResourceResponseReceived(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE NavigateWithWebResourceRequest(IUnknown* request) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_DOMContentLoaded(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DOMContentLoaded(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CookieManager(IUnknown** manager) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Environment(IUnknown** environment) = 0;
};

struct ICoreWebView2_3 : ICoreWebView2_2 {
    static constexpr IID iid = {
        0xa0d6df20, 0x3b92, 0x416d, {0xaa, 0x0c, 0x43, 0x7a, 0x9c, 0x72, 0x78, 0x57}};
    virtual HRESULT STDMETHODCALLTYPE TrySuspend(IUnknown* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE Resume() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSuspended(BOOL* suspended) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVirtualHostNameToFolderMapping(LPCWSTR host,
                                                                        LPCWSTR folder,
                                                                        int access) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearVirtualHostNameToFolderMapping(LPCWSTR host) = 0;
};

struct ICoreWebView2FrameCreatedEventArgs : IUnknown {
    static constexpr IID iid = {
        0x4d6e7b5e, 0x9baa, 0x11eb, {0xa8, 0xb3, 0x02, 0x42, 0xac, 0x13, 0x00, 0x03}};
    virtual HRESULT STDMETHODCALLTYPE get_Frame(ICoreWebView2Frame** frame) = 0;
};

struct ICoreWebView2FrameCreatedEventHandler : IUnknown {
    static constexpr IID iid = {
        0x38059770, 0x9baa, 0x11eb, {0xa8, 0xb3, 0x02, 0x42, 0xac, 0x13, 0x00, 0x03}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2FrameCreatedEventArgs* args) = 0;
};

struct ICoreWebView2_4 : ICoreWebView2_3 {
    static constexpr IID iid = {
        0x20d02d59, 0x6df2, 0x42dc, {0xbd, 0x06, 0xf9, 0x8a, 0x69, 0x4b, 0x13, 0x02}};
    virtual HRESULT STDMETHODCALLTYPE
    add_FrameCreated(ICoreWebView2FrameCreatedEventHandler* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameCreated(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_DownloadStarting(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DownloadStarting(Token token) = 0;
};

// A frame inside the page (an iframe); the top-level document is not one.
struct ICoreWebView2Frame : IUnknown {
    static constexpr IID iid = {
        0xf1131a5e, 0x9ba9, 0x11eb, {0xa8, 0xb3, 0x02, 0x42, 0xac, 0x13, 0x00, 0x03}};
    using Token = EventRegistrationToken;
    virtual HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_NameChanged(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NameChanged(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddHostObjectToScriptWithOrigins(LPCWSTR name,
                                                                       VARIANT* object,
                                                                       UINT32 count,
                                                                       LPCWSTR* origins) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Destroyed(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Destroyed(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsDestroyed(BOOL* destroyed) = 0;
};

struct ICoreWebView2FrameWebMessageReceivedEventHandler : IUnknown {
    static constexpr IID iid = {
        0xe371e005, 0x6d1d, 0x4517, {0x93, 0x4b, 0xa8, 0xf1, 0x62, 0x9c, 0x62, 0xa5}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Frame* sender,
                                             ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

struct ICoreWebView2Frame2 : ICoreWebView2Frame {
    static constexpr IID iid = {
        0x7a6a5834, 0xd185, 0x4dbf, {0xb6, 0x3f, 0x4a, 0x9b, 0xc4, 0x31, 0x07, 0xd4}};
    virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationStarting(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ContentLoading(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ContentLoading(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_NavigationCompleted(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_DOMContentLoaded(IUnknown* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DOMContentLoaded(Token token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* done) = 0;
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) = 0;
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
        ICoreWebView2FrameWebMessageReceivedEventHandler* handler, Token* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(Token token) = 0;
};

// NOLINTEND(readability-identifier-naming)

}  // namespace frelt::win32::webview2
