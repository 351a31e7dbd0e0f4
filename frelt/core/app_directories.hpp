#pragma once

#include <optional>
#include <string_view>

#include "platform/path.hpp"
#include "runtime.hpp"

namespace frelt {

// The folder of `kind`. The application's own folders (appConfig, appData,
// appLocalData, appCache, appLog) are the system folder of their kind with the
// identifier appended, the same on every platform; the others are the
// runtime's answer.
std::optional<platform::Path> resolve_base_directory(const Runtime& runtime,
                                                     std::string_view identifier,
                                                     BaseDirectory kind);

}  // namespace frelt
