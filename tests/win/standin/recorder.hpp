#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

using Json = nlohmann::ordered_json;

// What the stand-in writes: one JSON object per line, flushed at once, so a
// test can read what happened even when the program ends abruptly.
void record(const Json& line);

// UTF-16 to UTF-8 and back (nothing when the text is null).
std::string utf8(const wchar_t* text);
std::wstring utf16(std::string_view text);

// A copy of `text` the caller frees with CoTaskMemFree, as the runtime hands out.
wchar_t* co_task_copy(std::string_view text);

// Runs `task` later on the thread that owns the message loop, the way the
// runtime answers: never inside the call that asked.
void post_task(std::function<void()> task);

template <class Task>
void post(Task task) {
    // The task may hold references that only move.
    auto shared = std::make_shared<Task>(std::move(task));
    post_task([shared] { (*shared)(); });
}

// The runtime objects of one kind ("environment", "controller", "webview")
// that exist: each counts itself in and out.
void count_live(const std::string& kind, int change);
Json live_objects();

// Destroys the window that runs posted tasks: the stand-in is being unloaded
// while the process goes on, and nothing may call into it after.
void stop_tasks();

// A setting of the test run, from the environment (the test sets them).
std::string setting(const char* name);

// The HRESULT a step of creation fails with when STANDIN_FAIL names it:
// "environment" or "controller" (the asynchronous answer fails),
// "environment-call" or "controller-call" (the call itself fails), "settings"
// (turning the developer tools off fails), "script" (the runtime refuses the
// second script to run on document creation).
std::optional<HRESULT> failure_of(std::string_view stage);

}  // namespace standin
