#pragma once

#include "objects.hpp"

namespace standin {

// An answer the host built for a request: kept as the host made it.
class Response final : public ComObject<ICoreWebView2WebResourceResponse> {
public:
    Response(IStream* content, int status, std::string reason, std::string headers);

    // What the host answered: status, reason, headers in order, body.
    Json describe() const;

    HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override;
    HRESULT STDMETHODCALLTYPE put_Content(IStream* content) override;
    HRESULT STDMETHODCALLTYPE get_Headers(IUnknown** headers) override;
    HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) override;
    HRESULT STDMETHODCALLTYPE put_StatusCode(int status) override;
    HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* reason) override;
    HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR reason) override;

private:
    ComPtr<IStream> m_content;
    int m_status;
    std::string m_reason;
    std::string m_headers;
};

}  // namespace standin
