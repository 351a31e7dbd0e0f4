#pragma once

#include <string>

#include "../../core/result.hpp"
#include "../win32_handles.hpp"
#include "loader.hpp"

namespace frelt::win32::webview2 {

// The runtime's loader library, taken from the executable's own folder and
// nowhere else, with its two entry points.
class RuntimeLoader {
public:
    // Fails when the library is not beside the executable or lacks an entry.
    static Result<RuntimeLoader> load();

    // The version of the installed runtime; an error when none is installed.
    Result<std::wstring> installed_version() const;

    CreateEnvironmentWithOptions create_environment() const { return m_create_environment; }

private:
    RuntimeLoader() = default;

    ModuleHandle m_module;
    CreateEnvironmentWithOptions m_create_environment = nullptr;
    GetAvailableBrowserVersionString m_browser_version = nullptr;
};

}  // namespace frelt::win32::webview2
