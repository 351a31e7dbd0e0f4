#include <ole2.h>

#include <memory>
#include <utility>

#include "../webview_provider.hpp"
#include "environment_cache.hpp"
#include "runtime_loader.hpp"
#include "webview2_view.hpp"

namespace frelt::win32 {

namespace {

using webview2::EnvironmentCache;
using webview2::RuntimeLoader;

// The runtime found through its loader. Members go in reverse order: the
// environments before the loader library that made them, OLE last.
class Webview2Provider final : public WebViewProvider {
public:
    explicit Webview2Provider(RuntimeLoader loader)
        : m_loader(std::move(loader)), m_environments(m_loader.create_environment()) {}

    Result<std::unique_ptr<WebView>> create(Host& host, const WebViewParams& params) override {
        if (params.parent == nullptr || params.config == nullptr) {
            return Error{"a web view needs a window"};
        }
        // Made before the shell shows the window, so that a runtime that
        // cannot make the web view fails the window's creation instead of
        // leaving it empty.
        auto view = std::make_unique<webview2::Webview2View>(host, params, m_environments);
        if (auto created = view->wait_until_created(); !created) {
            return created.error();
        }
        return std::unique_ptr<WebView>(std::move(view));
    }

private:
    // The runtime wants a single-threaded apartment on this thread, and the
    // shell's drop handling needs OLE.
    ComScope m_ole{ComScope::Library::ole};
    RuntimeLoader m_loader;
    EnvironmentCache m_environments;
};

}  // namespace

Result<std::unique_ptr<WebViewProvider>> find_webview_provider() {
    auto loader = RuntimeLoader::load();
    if (!loader) {
        return loader.error();
    }
    if (auto version = loader->installed_version(); !version) {
        return version.error();
    }
    return std::unique_ptr<WebViewProvider>(std::make_unique<Webview2Provider>(std::move(*loader)));
}

}  // namespace frelt::win32
