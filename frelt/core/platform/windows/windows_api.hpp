#pragma once

// The Windows API layer shared by the core's own Windows code (its thread,
// here in platform/windows) and the Windows backend (frelt/win32 builds every
// file on it, through win32_handles.hpp): <windows.h> with the definitions
// both rely on, and the few helpers both need. It lives in the core because
// the backend depends on the core, never the other way round; what only the
// backend needs belongs in frelt/win32.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "../../handle.hpp"

namespace frelt::platform {

// Kernel objects (threads, events, processes) closed with CloseHandle.
struct KernelHandleTraits {
    using Value = HANDLE;
    static void release(HANDLE value) { CloseHandle(value); }
};
using KernelHandle = frelt::Handle<KernelHandleTraits>;

// UTF-8 to UTF-16 and back; invalid input becomes U+FFFD, never an error.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// The system's own text for an error code from GetLastError(), with the code.
std::string describe_system_error(DWORD code);

// An entry point of a loaded library, looked up by name so the executable
// still starts where it is missing: nothing without the library or the entry.
template <class Function>
Function module_function(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Function>(  // NOLINT: GetProcAddress's contract
        reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Names a thread where the system can (Windows 10 1607 and later).
void set_thread_description(HANDLE thread, const wchar_t* name);

}  // namespace frelt::platform
