#include "known_folders.hpp"

namespace frelt::win32 {

std::optional<platform::Path> known_folder(const KNOWNFOLDERID& id) {
    PWSTR raw = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw);
    // The buffer is the caller's even when the call failed.
    std::optional<platform::Path> folder;
    if (SUCCEEDED(result) && raw != nullptr && *raw != L'\0') {
        folder = platform::Path(raw);
    }
    CoTaskMemFree(raw);
    return folder;
}

}  // namespace frelt::win32
