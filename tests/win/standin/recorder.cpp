#include "recorder.hpp"

#include <objbase.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

namespace standin {

namespace {

// The stand-in is loaded once per process; its log and task queue are the
// process's.
struct Process {
    // A system handle, not a C stream: the C runtime closes its streams
    // when the program exits, before the stand-in records its last line.
    HANDLE log = INVALID_HANDLE_VALUE;
    HWND dispatcher = nullptr;
    std::deque<std::function<void()>> tasks;
    Json live = Json::object();
};

Process& process() {
    static Process instance;
    return instance;
}

constexpr UINT k_run_tasks = WM_APP + 1;

LRESULT CALLBACK dispatcher_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == k_run_tasks) {
        auto& tasks = process().tasks;
        if (!tasks.empty()) {
            auto task = std::move(tasks.front());
            tasks.pop_front();
            task();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND dispatcher() {
    auto& p = process();
    if (p.dispatcher == nullptr) {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = dispatcher_proc;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"StandinDispatcher";
        RegisterClassW(&window_class);
        p.dispatcher = CreateWindowExW(0, L"StandinDispatcher", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                       nullptr, window_class.hInstance, nullptr);
    }
    return p.dispatcher;
}

}  // namespace

std::string setting(const char* name) {
    char buffer[32768];
    DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::optional<HRESULT> failure_of(std::string_view stage) {
    // Each stage its own code, so a test sees which one was reported.
    struct Failure {
        std::string_view stage;
        HRESULT result;
    };
    static constexpr Failure k_failures[] = {
        {"environment", E_ACCESSDENIED},
        {"environment-call", HRESULT_FROM_WIN32(ERROR_INVALID_STATE)},
        {"controller", E_ABORT},
        {"controller-call", E_UNEXPECTED},
        {"settings", E_FAIL},
        {"script", E_INVALIDARG},
    };
    if (setting("STANDIN_FAIL") != stage) {
        return std::nullopt;
    }
    for (const auto& failure : k_failures) {
        if (failure.stage == stage) {
            return failure.result;
        }
    }
    return std::nullopt;
}

void record(const Json& line) {
    auto& p = process();
    if (p.log == INVALID_HANDLE_VALUE) {
        auto path = setting("STANDIN_LOG");
        p.log = CreateFileA(path.empty() ? "standin.jsonl" : path.c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (p.log == INVALID_HANDLE_VALUE) {
            return;
        }
    }
    auto text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
    DWORD written = 0;
    WriteFile(p.log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string utf8(const wchar_t* text) {
    if (text == nullptr) {
        return {};
    }
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) {
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    }
    return out;
}

std::wstring utf16(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

wchar_t* co_task_copy(std::string_view text) {
    auto wide = utf16(text);
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((wide.size() + 1) * sizeof(wchar_t)));
    if (copy != nullptr) {
        std::copy(wide.begin(), wide.end(), copy);
        copy[wide.size()] = L'\0';
    }
    return copy;
}

void count_live(const std::string& kind, int change) {
    auto& live = process().live;
    live[kind] = live.value(kind, 0) + change;
}

Json live_objects() {
    return process().live;
}

void stop_tasks() {
    auto& p = process();
    if (p.dispatcher != nullptr) {
        DestroyWindow(p.dispatcher);
        p.dispatcher = nullptr;
        UnregisterClassW(L"StandinDispatcher", GetModuleHandleW(nullptr));
    }
    p.tasks.clear();
}

void post_task(std::function<void()> task) {
    process().tasks.push_back(std::move(task));
    PostMessageW(dispatcher(), k_run_tasks, 0, 0);
}

}  // namespace standin
