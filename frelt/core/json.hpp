#pragma once

#include <nlohmann/json.hpp>

namespace frelt {

// Objects keep their members in insertion order, so what the shell writes
// reads back in the order it was built.
using Json = nlohmann::ordered_json;

}  // namespace frelt
