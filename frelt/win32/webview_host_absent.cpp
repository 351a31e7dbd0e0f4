#include "webview_host.hpp"

// The backend without a web-view host: every machine looks like one without
// the runtime, so windows end in the missing-runtime path.
namespace frelt::win32 {

Result<std::unique_ptr<WebViewHost>> find_webview_host() {
    return Error{"no web view runtime support is built into this executable"};
}

}  // namespace frelt::win32
