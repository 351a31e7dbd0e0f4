#pragma once

// The path type of the shell's interfaces: the standard one on POSIX systems,
// a small one of the shell's own on Windows (see windows_path.hpp).
#ifdef _WIN32
#include "windows_path.hpp"
namespace frelt::platform {
using Path = WindowsPath;
}
#else
#include <filesystem>
namespace frelt::platform {
using Path = std::filesystem::path;
}
#endif
