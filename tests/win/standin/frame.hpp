#pragma once

#include <vector>

#include "../../../frelt/win32/webview2/frames.hpp"
#include "objects.hpp"

namespace standin {

// An iframe of the page: records what the host posts to it.
class Frame final : public ComObject<ICoreWebView2Frame2, ICoreWebView2Frame> {
public:
    using Token = EventRegistrationToken;

    HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* name) override {
        *name = co_task_copy("child");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_NameChanged(IUnknown*, Token*) override {
        return unimplemented("Frame.add_NameChanged");
    }
    HRESULT STDMETHODCALLTYPE remove_NameChanged(Token) override {
        return unimplemented("Frame.remove_NameChanged");
    }
    HRESULT STDMETHODCALLTYPE AddHostObjectToScriptWithOrigins(LPCWSTR, VARIANT*, UINT32,
                                                               LPCWSTR*) override {
        return unimplemented("Frame.AddHostObjectToScriptWithOrigins");
    }
    HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR) override {
        return unimplemented("Frame.RemoveHostObjectFromScript");
    }
    HRESULT STDMETHODCALLTYPE add_Destroyed(IUnknown*, Token*) override {
        return unimplemented("Frame.add_Destroyed");
    }
    HRESULT STDMETHODCALLTYPE remove_Destroyed(Token) override {
        return unimplemented("Frame.remove_Destroyed");
    }
    HRESULT STDMETHODCALLTYPE IsDestroyed(BOOL* destroyed) override {
        *destroyed = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_NavigationStarting(IUnknown*, Token*) override {
        return unimplemented("Frame.add_NavigationStarting");
    }
    HRESULT STDMETHODCALLTYPE remove_NavigationStarting(Token) override {
        return unimplemented("Frame.remove_NavigationStarting");
    }
    HRESULT STDMETHODCALLTYPE add_ContentLoading(IUnknown*, Token*) override {
        return unimplemented("Frame.add_ContentLoading");
    }
    HRESULT STDMETHODCALLTYPE remove_ContentLoading(Token) override {
        return unimplemented("Frame.remove_ContentLoading");
    }
    HRESULT STDMETHODCALLTYPE add_NavigationCompleted(IUnknown*, Token*) override {
        return unimplemented("Frame.add_NavigationCompleted");
    }
    HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(Token) override {
        return unimplemented("Frame.remove_NavigationCompleted");
    }
    HRESULT STDMETHODCALLTYPE add_DOMContentLoaded(IUnknown*, Token*) override {
        return unimplemented("Frame.add_DOMContentLoaded");
    }
    HRESULT STDMETHODCALLTYPE remove_DOMContentLoaded(Token) override {
        return unimplemented("Frame.remove_DOMContentLoaded");
    }
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                            ICoreWebView2ExecuteScriptCompletedHandler*) override {
        record(Json{{"call", "Frame.ExecuteScript"}, {"script", utf8(script)}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override {
        auto text = utf8(json);
        auto value = Json::parse(text, nullptr, false);
        record(Json{{"call", "Frame.PostWebMessageAsJson"},
                    {"json", text},
                    {"data", value.is_discarded() ? Json() : value}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) override {
        record(Json{{"call", "Frame.PostWebMessageAsString"}, {"data", utf8(text)}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
        ICoreWebView2FrameWebMessageReceivedEventHandler* handler, Token* token) override {
        return add_handler("Frame.add_WebMessageReceived", m_handlers, handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(Token) override {
        record(Json{{"call", "Frame.remove_WebMessageReceived"}});
        return S_OK;
    }

    // A message the frame's document posts.
    void deliver(ICoreWebView2WebMessageReceivedEventArgs* args) {
        for (const auto& handler : m_handlers) {
            handler->Invoke(this, args);
        }
    }

private:
    std::vector<ComPtr<ICoreWebView2FrameWebMessageReceivedEventHandler>> m_handlers;
};

class FrameCreatedArgs final : public ComObject<ICoreWebView2FrameCreatedEventArgs> {
public:
    explicit FrameCreatedArgs(Frame* frame) : m_frame(ComPtr<Frame>::retain(frame)) {}
    HRESULT STDMETHODCALLTYPE get_Frame(ICoreWebView2Frame** frame) override {
        *frame = ComPtr<Frame>::retain(m_frame.get()).detach();
        return S_OK;
    }

private:
    ComPtr<Frame> m_frame;
};

}  // namespace standin
