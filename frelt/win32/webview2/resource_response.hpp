#pragma once

#include "../../core/http_response.hpp"
#include "../../core/result.hpp"
#include "com_ptr.hpp"
#include "environment.hpp"
#include "web_resource.hpp"

namespace frelt::win32::webview2 {

// The runtime's form of one answer of the asset handler: the status, the
// headers in their order as "Name: value" lines, and the body as a stream
// over a copy of the bytes.
Result<ComPtr<ICoreWebView2WebResourceResponse>> make_resource_response(
    ICoreWebView2Environment& environment, const HttpResponse& response);

// "Name: value" lines joined by CR LF, in the response's order.
std::wstring header_lines(const HttpResponse& response);

}  // namespace frelt::win32::webview2
