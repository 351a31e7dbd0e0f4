#include "page_scripts.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../../core/platform/windows/windows_api.hpp"
#include "../webview2_scripts.hpp"
#include "creation.hpp"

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
    HRESULT started = S_OK;
    if (auto page = std::exchange(state->page_instead, std::nullopt)) {
        started = state->webview->NavigateToString(platform::widen(*page).c_str());
    } else {
        started = state->webview->Navigate(platform::widen(state->start_url).c_str());
    }
    if (FAILED(started)) {
        state->report_once("navigate",
                           "its first page could not be opened: " + hresult_text(started));
    }
}

// Every script registered: the web view is made, and its first page opens.
void script_registered(const StatePtr& state, HRESULT result, std::size_t index) {
    if (state->closed || state->settled) {
        return;  // closed meanwhile, or creation failed on an earlier script
    }
    if (FAILED(result)) {
        fail_creation(state, "the web view refused the page script " + std::to_string(index + 1) +
                                 ": " + hresult_text(result));
        return;
    }
    if (--state->scripts_unconfirmed == 0) {
        navigate(state);
        state->settled = true;
    }
}

}  // namespace

void run_script(const StatePtr& state, const std::wstring& source) {
    auto done =
        callback<ICoreWebView2ExecuteScriptCompletedHandler>([](HRESULT, LPCWSTR) { return S_OK; });
    if (HRESULT ran = state->webview->ExecuteScript(source.c_str(), done.get()); FAILED(ran)) {
        state->report_once("script", "a script could not be run: " + hresult_text(ran));
    }
}

void run_or_queue_script(const StatePtr& state, std::wstring source) {
    if (state->webview && state->document_started) {
        run_script(state, source);
    } else {
        state->queued_scripts.push_back(std::move(source));
    }
}

void run_queued_scripts(const StatePtr& state) {
    state->document_started = true;
    for (const auto& script : std::exchange(state->queued_scripts, {})) {
        run_script(state, script);
    }
}

// The scripts go in the order the host gives them, after the transport they
// build on; the first navigation waits until the runtime has taken them all.
// A page without them would run without its transport: a script the runtime
// refuses fails the web view's creation.
void add_scripts(const StatePtr& state) {
    std::vector<std::wstring> sources;
    sources.push_back(platform::widen(scripts::page_transport()));
    for (const auto& script : state->scripts) {
        sources.push_back(injected_source(script));
    }
    state->scripts_unconfirmed = sources.size();
    WeakState weak = state;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        auto done = callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
            [weak, index](HRESULT result, LPCWSTR) {
                if (auto alive = weak.lock()) {
                    script_registered(alive, result, index);
                }
                return S_OK;
            });
        if (HRESULT added = state->webview->AddScriptToExecuteOnDocumentCreated(
                sources[index].c_str(), done.get());
            FAILED(added)) {
            // Refused at once: it will not be confirmed either.
            script_registered(state, added, index);
            return;
        }
    }
}

}  // namespace frelt::win32::webview2
