// The loader's two entry points, as the host finds them by name.
#include <string_view>

#include "../../../frelt/win32/webview2/environment.hpp"
#include "objects.hpp"
#include "shell_hooks.hpp"

namespace {

int g_environments = 0;

// The frelt windows of this process that still exist.
int shell_windows() {
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (process == GetCurrentProcessId() && std::wstring_view(name) == L"frelt-window") {
                // The count handed over as the callback's argument.
                auto* counter = reinterpret_cast<int*>(found);  // NOLINT(performance-no-int-to-ptr)
                ++*counter;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace

// What is left when the stand-in goes: given back by the host (FreeLibrary,
// no reserved pointer) or taken with the ending process.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason,  // NOLINT(readability-identifier-naming)
                    LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        standin::hook_program_imports();
    }
    if (reason == DLL_PROCESS_DETACH) {
        standin::unhook_program_imports();
        standin::record(standin::Json{{"event", "unloaded"},
                                      {"by", reserved == nullptr ? "FreeLibrary" : "process-exit"},
                                      {"alive", standin::live_objects()},
                                      {"shell_windows", shell_windows()}});
        if (reserved == nullptr) {
            standin::stop_tasks();
        }
    }
    return TRUE;
}

// The loader's exports keep their published names.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(LPCWSTR browser_folder, LPWSTR* version) {
    using namespace standin;
    bool installed = setting("STANDIN_RUNTIME") != "absent";
    record(Json{{"call", "GetAvailableCoreWebView2BrowserVersionString"},
                {"browserExecutableFolder", browser_folder ? Json(utf8(browser_folder)) : Json()},
                {"installed", installed}});
    if (version == nullptr) {
        return E_POINTER;
    }
    if (!installed) {
        *version = nullptr;
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    *version = co_task_copy("120.0.0.0");
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR browser_folder, LPCWSTR user_data_folder,
    frelt::win32::webview2::ICoreWebView2EnvironmentOptions* options,
    frelt::win32::webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    using namespace standin;
    Json line{{"call", "CreateCoreWebView2EnvironmentWithOptions"},
              {"browserExecutableFolder", browser_folder ? Json(utf8(browser_folder)) : Json()},
              {"userDataFolder", user_data_folder ? Json(utf8(user_data_folder)) : Json()}};
    if (options != nullptr) {
        LPWSTR text = nullptr;
        options->get_AdditionalBrowserArguments(&text);
        line["additionalBrowserArguments"] = text ? Json(utf8(text)) : Json();
        CoTaskMemFree(text);
        options->get_Language(&text);
        line["language"] = text ? Json(utf8(text)) : Json();
        CoTaskMemFree(text);
        options->get_TargetCompatibleBrowserVersion(&text);
        line["targetCompatibleBrowserVersion"] = text ? Json(utf8(text)) : Json();
        CoTaskMemFree(text);
    }
    if (handler == nullptr) {
        record(line);
        return E_INVALIDARG;
    }
    if (auto failure = failure_of("environment-call")) {
        line["failed"] = *failure;
        record(line);
        return *failure;
    }
    int serial = ++g_environments;
    line["environment"] = serial;
    record(line);
    auto done =
        ComPtr<frelt::win32::webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::
            retain(handler);
    std::string folder = user_data_folder ? utf8(user_data_folder) : std::string();
    post([done = std::move(done), folder, serial] {
        if (auto failure = failure_of("environment")) {
            record(Json{{"event", "environment-failed"}, {"result", *failure}});
            done->Invoke(*failure, nullptr);
            return;
        }
        auto environment = make_com<Environment>(folder, serial);
        done->Invoke(S_OK, environment.get());
    });
    return S_OK;
}
// NOLINTEND(readability-identifier-naming)
