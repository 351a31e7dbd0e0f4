#include "page_scripts.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "../../../core/platform/windows/windows_api.hpp"
#include "../webview2_scripts.hpp"

namespace frelt::win32::webview2 {

namespace {

// A top-frame-only script keeps to the top frame by itself: the runtime
// injects every script into every frame.
std::wstring injected_source(const InitScript& script) {
    if (script.frames == ScriptFrames::main_only) {
        return platform::widen("if (window === window.top) {\n" + script.source + "\n}");
    }
    return platform::widen(script.source);
}

void navigate(const StatePtr& state) {
    if (auto page = std::exchange(state->page_instead, std::nullopt)) {
        state->webview->NavigateToString(platform::widen(*page).c_str());
    } else {
        state->webview->Navigate(platform::widen(state->start_url).c_str());
    }
    for (const auto& script : std::exchange(state->queued_scripts, {})) {
        run_script(*state->webview.get(), script);
    }
}

}  // namespace

void run_script(ICoreWebView2& webview, const std::wstring& source) {
    webview.ExecuteScript(
        source.c_str(), callback<ICoreWebView2ExecuteScriptCompletedHandler>([](HRESULT, LPCWSTR) {
                            return S_OK;
                        }).get());
}

// The scripts go in the order the host gives them, after the transport they
// build on; the first navigation waits until the runtime has taken them all.
void add_scripts(const StatePtr& state) {
    std::vector<std::wstring> sources;
    sources.push_back(platform::widen(scripts::page_transport()));
    for (const auto& script : state->scripts) {
        sources.push_back(injected_source(script));
    }
    state->scripts_unconfirmed = sources.size();
    WeakState weak = state;
    for (const auto& source : sources) {
        auto done = callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
            [weak](HRESULT, LPCWSTR) {
                auto alive = weak.lock();
                if (alive && !alive->closed && --alive->scripts_unconfirmed == 0) {
                    navigate(alive);
                }
                return S_OK;
            });
        if (FAILED(
                state->webview->AddScriptToExecuteOnDocumentCreated(source.c_str(), done.get()))) {
            // Refused at once: it will not be confirmed either.
            if (--state->scripts_unconfirmed == 0) {
                navigate(state);
            }
        }
    }
}

}  // namespace frelt::win32::webview2
