#include "resource_requests.hpp"

#include "../../../core/platform/windows/windows_api.hpp"
#include "../resource_response.hpp"

namespace frelt::win32::webview2 {

namespace {

void on_web_resource_requested(const StatePtr& state,
                               ICoreWebView2WebResourceRequestedEventArgs* args) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    CoTaskString uri;
    if (args == nullptr || FAILED(args->get_Request(request.out())) || !request ||
        FAILED(request->get_Uri(uri.out())) || !uri) {
        return;
    }
    auto response = state->host.serve(platform::narrow(uri.get()));
    auto answer = make_resource_response(*state->environment.get(), response);
    if (!answer) {
        state->report_once("response",
                           "a page file could not be answered: " + answer.error().message);
        return;
    }
    if (HRESULT put = args->put_Response(answer->get()); FAILED(put)) {
        state->report_once("response", "a page file's answer was refused: " + hresult_text(put));
    }
}

}  // namespace

void watch_resource_requests(const StatePtr& state) {
    auto& webview = *state->webview.get();
    if (HRESULT added = webview.AddWebResourceRequestedFilter(
            platform::widen(state->host.origin() + "/*").c_str(), WebResourceContext::all);
        FAILED(added)) {
        state->report_once("filter", "its page files cannot be served: " + hresult_text(added));
    }
    EventRegistrationToken token;
    webview.add_WebResourceRequested(view_handler<ICoreWebView2WebResourceRequestedEventHandler>(
                                         state, &on_web_resource_requested)
                                         .get(),
                                     &token);
}

}  // namespace frelt::win32::webview2
