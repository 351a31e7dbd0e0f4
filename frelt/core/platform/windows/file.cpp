#include "../file.hpp"

#include <algorithm>

#include "windows_api.hpp"

namespace frelt::platform {

std::variant<std::vector<std::uint8_t>, FileRefusal> read_regular_file(const Path& path,
                                                                       std::uint64_t max_bytes) {
    // Opening a folder needs FILE_FLAG_BACKUP_SEMANTICS, so a folder fails here.
    HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return FileRefusal::not_a_regular_file;
    }
    auto file = KernelHandle::adopt(opened);
    // A pipe, a console or a serial port is not a disk file.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return FileRefusal::not_a_regular_file;
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) == 0) {
        return FileRefusal::read_failed;
    }
    if (size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > max_bytes) {
        return FileRefusal::too_large;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD got = 0;
        auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1U << 30));
        if (ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr) == 0) {
            return FileRefusal::read_failed;
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace frelt::platform
