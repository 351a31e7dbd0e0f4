#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "path.hpp"

namespace frelt::platform {

// The longest path the system takes, in bytes: a longer one is refused
// before anything is done with it.
#ifdef _WIN32
inline constexpr std::size_t k_max_path_bytes = 32767;  // a long path, in UTF-16 units
#else
inline constexpr std::size_t k_max_path_bytes = 4095;  // PATH_MAX, less the NUL
#endif

// Why a file was not read.
enum class FileRefusal {
    not_a_regular_file,  // missing, not allowed, or a folder, pipe, device, socket
    too_large,
    read_failed,
};

// The whole of a regular file of at most `max_bytes`. The file is opened first,
// without waiting (a pipe or a device never blocks the open) and without
// becoming the process's terminal, and then the opened file itself is judged
// and read: a link swapped between the check and the read cannot put anything
// else in its place.
std::variant<std::vector<std::uint8_t>, FileRefusal> read_regular_file(const Path& path,
                                                                       std::uint64_t max_bytes);

}  // namespace frelt::platform
