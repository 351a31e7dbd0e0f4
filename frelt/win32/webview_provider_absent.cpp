#include "webview_provider.hpp"

// The backend without a web-view provider: every machine looks like one without
// the runtime, so windows end in the missing-runtime path.
namespace frelt::win32 {

Result<std::unique_ptr<WebViewProvider>> find_webview_provider() {
    return Error{"no web view runtime support is built into this executable"};
}

}  // namespace frelt::win32
