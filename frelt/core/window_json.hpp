#pragma once

#include <optional>

#include "json.hpp"
#include "runtime.hpp"

namespace frelt {

// How window geometry reaches the page: physical pixels.
Json to_json(const PhysicalSize& size);
Json to_json(const PhysicalPosition& position);
Json to_json(const Monitor& monitor);
Json to_json(const std::optional<Monitor>& monitor);

// The window (and its one web view) labelled `label`, if the runtime has it.
RuntimeWindow* find_window(Runtime& runtime, std::string_view label);

}  // namespace frelt
