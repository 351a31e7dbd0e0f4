#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "../core/platform/path.hpp"
#include "../core/platform/windows/windows_api.hpp"

namespace frelt::win32 {

// The folder of the running executable; nothing when the system cannot say.
inline std::optional<platform::Path> executable_folder() {
    std::array<wchar_t, 32768> buffer{};
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) {
        return std::nullopt;
    }
    return platform::Path(std::wstring_view(buffer.data(), length)).parent_path();
}

}  // namespace frelt::win32
