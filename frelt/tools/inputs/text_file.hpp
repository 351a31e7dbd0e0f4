#pragma once

#include <filesystem>
#include <string>

#include "../../core/result.hpp"

namespace frelt {

// The whole file as bytes; the error names the file.
Result<std::string> read_file(const std::filesystem::path& path);

}  // namespace frelt
