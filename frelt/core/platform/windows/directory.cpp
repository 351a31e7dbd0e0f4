#include "../directory.hpp"

#include <string>

#include "windows_api.hpp"

namespace frelt::platform {

Path current_directory(std::error_code& error) {
    error.clear();
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) {
            error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
            return {};
        }
        // Too small, the length asked for counts the terminator; else it does not.
        if (length < buffer.size()) {
            buffer.resize(length);
            return Path(std::move(buffer));
        }
        buffer.resize(length);
    }
}

}  // namespace frelt::platform
