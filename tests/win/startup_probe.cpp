// Test-only program for the Windows start-up paths, run under Wine: the
// context thread as the core starts it, its two fatal failures, and the
// profile folder rule. Never part of the shipped executable.
//
//   startup_probe.exe thread          prints the context thread's name and stack
//   startup_probe.exe builder-fails   the context builder ends in a fatal error
//   startup_probe_no_thread.exe no-thread   the system cannot create the thread
//   startup_probe.exe profile-folder  prints the web view's profile folder
//   startup_probe.exe package-kind    prints the kind its marker names
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "frelt/core/context_thread.hpp"
#include "frelt/core/package_kind.hpp"
#include "frelt/win32/profile_folder.hpp"
#include "frelt/win32/win32_handles.hpp"

namespace {

using frelt::platform::narrow;
using Json = nlohmann::ordered_json;

struct ThreadFacts {
    std::string name;
    ULONG_PTR stack_low = 0;
    ULONG_PTR stack_high = 0;
    DWORD thread_id = 0;
};

// The builder is a plain function: it reports through this one slot.
ThreadFacts& facts() {
    static ThreadFacts seen;
    return seen;
}

std::wstring thread_description() {
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    auto get = reinterpret_cast<GetDescription>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    PWSTR text = nullptr;
    if (get == nullptr || FAILED(get(GetCurrentThread(), &text))) {
        return L"<unavailable>";
    }
    std::wstring name(text);
    LocalFree(text);
    return name;
}

frelt::Context recording_builder() {
    facts().name = narrow(thread_description());
    GetCurrentThreadStackLimits(&facts().stack_low, &facts().stack_high);
    facts().thread_id = GetCurrentThreadId();
    return frelt::Context{};
}

frelt::Context failing_builder() {
    throw std::runtime_error("no memory for the window list");
}

void print(const Json& facts) {
    std::printf("%s\n", facts.dump().c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"thread") {
        frelt::build_context_on_thread(recording_builder);
        print(Json{{"name", facts().name},
                   {"stack_reserved", facts().stack_high - facts().stack_low},
                   {"own_thread", facts().thread_id != GetCurrentThreadId()}});
        return 0;
    }
    if (mode == L"builder-fails") {
        frelt::build_context_on_thread(failing_builder);
        return 0;
    }
    if (mode == L"no-thread") {
        frelt::build_context_on_thread(recording_builder);
        return 0;
    }
    if (mode == L"profile-folder") {
        frelt::WindowConfig window;
        auto folder = frelt::win32::webview_profile_folder(window, "com.quorvane.vorle");
        window.data_directory = "D:\\own profile";
        auto own = frelt::win32::webview_profile_folder(window, "com.quorvane.vorle");
        print(Json{{"default", folder ? narrow(folder->wstring()) : ""},
                   {"own", own ? narrow(own->wstring()) : ""}});
        return 0;
    }
    if (mode == L"package-kind") {
        // Read at run time through the relocated address, as the shell's query does.
        auto kind = frelt::package_kind();
        std::printf("%s\n", kind ? std::string(frelt::package_kind_name(*kind)).c_str() : "null");
        return 0;
    }
    std::fputs(
        "usage: startup_probe.exe thread|builder-fails|profile-folder|package-kind|no-thread\n",
        stderr);
    return 2;
}
