#pragma once

#include "objects.hpp"
#include "response.hpp"

namespace standin {

class Request final : public ComObject<ICoreWebView2WebResourceRequest> {
public:
    explicit Request(std::string uri) : m_uri(std::move(uri)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
        record(Json{{"call", "Request.get_Uri"}});
        *uri = co_task_copy(m_uri);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return unimplemented("Request.put_Uri"); }
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override {
        *method = co_task_copy("GET");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override {
        return unimplemented("Request.put_Method");
    }
    HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
        *content = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Content(IStream*) override {
        return unimplemented("Request.put_Content");
    }
    HRESULT STDMETHODCALLTYPE get_Headers(IUnknown**) override {
        return unimplemented("Request.get_Headers");
    }

private:
    std::string m_uri;
};

class ResourceRequestedArgs final : public ComObject<ICoreWebView2WebResourceRequestedEventArgs> {
public:
    explicit ResourceRequestedArgs(std::string uri)
        : m_request(make_com<Request>(std::move(uri))) {}
    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
        *request = ComPtr<Request>::retain(m_request.get()).detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) override {
        *response =
            m_response ? ComPtr<ICoreWebView2WebResourceResponse>::retain(m_response.get()).detach()
                       : nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override {
        ++m_answers;
        m_response = ComPtr<ICoreWebView2WebResourceResponse>::retain(response);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeferral(IUnknown**) override {
        return unimplemented("ResourceRequestedArgs.GetDeferral");
    }
    HRESULT STDMETHODCALLTYPE get_ResourceContext(WebResourceContext* context) override {
        *context = WebResourceContext::all;
        return S_OK;
    }

    Response* response() const { return static_cast<Response*>(m_response.get()); }
    int answers() const { return m_answers; }

private:
    ComPtr<Request> m_request;
    ComPtr<ICoreWebView2WebResourceResponse> m_response;
    int m_answers = 0;
};

class MessageArgs final : public ComObject<ICoreWebView2WebMessageReceivedEventArgs> {
public:
    MessageArgs(std::string source, std::string text)
        : m_source(std::move(source)), m_text(std::move(text)) {}
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override {
        *source = co_task_copy(m_source);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override {
        *json = co_task_copy(Json(m_text).dump());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) override {
        *text = co_task_copy(m_text);
        return S_OK;
    }

private:
    std::string m_source;
    std::string m_text;
};

// window.open or a link with a target, as the runtime raises it.
class NewWindowArgs final : public ComObject<ICoreWebView2NewWindowRequestedEventArgs> {
public:
    explicit NewWindowArgs(std::string uri) : m_uri(std::move(uri)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
        *uri = co_task_copy(m_uri);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_NewWindow(IUnknown* window) override {
        m_new_window = window != nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_NewWindow(IUnknown** window) override {
        *window = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        m_handled = handled != FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
        *handled = m_handled ? TRUE : FALSE;
        return S_OK;
    }
    bool handled() const { return m_handled; }
    bool new_window_set() const { return m_new_window; }

private:
    std::string m_uri;
    bool m_handled = false;
    bool m_new_window = false;
};

class NavigationArgs final : public ComObject<ICoreWebView2NavigationStartingEventArgs> {
public:
    explicit NavigationArgs(std::string uri) : m_uri(std::move(uri)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
        *uri = co_task_copy(m_uri);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* user) override {
        *user = TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* redirected) override {
        *redirected = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_RequestHeaders(IUnknown**) override {
        return unimplemented("NavigationArgs.get_RequestHeaders");
    }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override {
        *cancel = m_cancel;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
        m_cancel = cancel;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override {
        *id = 1;
        return S_OK;
    }

    bool cancelled() const { return m_cancel != FALSE; }

private:
    std::string m_uri;
    BOOL m_cancel = FALSE;
};

class ProcessFailedArgs final : public ComObject<ICoreWebView2ProcessFailedEventArgs> {
public:
    explicit ProcessFailedArgs(ProcessFailedKind kind) : m_kind(kind) {}
    HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(ProcessFailedKind* kind) override {
        *kind = m_kind;
        return S_OK;
    }

private:
    ProcessFailedKind m_kind;
};

}  // namespace standin
