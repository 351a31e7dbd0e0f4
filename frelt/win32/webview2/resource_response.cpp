#include "resource_response.hpp"

#include <shlwapi.h>

#include "../../core/platform/windows/windows_api.hpp"

namespace frelt::win32::webview2 {

namespace {

const wchar_t* reason_phrase(int status) {
    switch (status) {
        case 200:
            return L"OK";
        case 500:
            return L"Internal Server Error";
        default:
            return L"";
    }
}

}  // namespace

std::wstring header_lines(const HttpResponse& response) {
    std::wstring lines;
    for (const auto& [name, value] : response.headers) {
        if (!lines.empty()) {
            lines += L"\r\n";
        }
        lines += platform::widen(name);
        lines += L": ";
        lines += platform::widen(value);
    }
    return lines;
}

Result<ComPtr<ICoreWebView2WebResourceResponse>> make_resource_response(
    ICoreWebView2Environment& environment, const HttpResponse& response) {
    // The stream keeps its own copy, so the answer outlives the handler's buffer.
    auto stream = ComPtr<IStream>::adopt(
        SHCreateMemStream(response.body.empty() ? nullptr : response.body.data(),
                          static_cast<UINT>(response.body.size())));
    if (!stream) {
        return Error{"no memory for the response body"};
    }
    ComPtr<ICoreWebView2WebResourceResponse> answer;
    auto headers = header_lines(response);
    HRESULT result = environment.CreateWebResourceResponse(stream.get(), response.status,
                                                           reason_phrase(response.status),
                                                           headers.c_str(), answer.out());
    if (FAILED(result) || !answer) {
        return Error{"the runtime refused the response"};
    }
    return answer;
}

}  // namespace frelt::win32::webview2
