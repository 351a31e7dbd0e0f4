#pragma once

#include <string>
#include <string_view>

#include "../result.hpp"
#include "invoke.hpp"

namespace frelt {

// One call as the page's bridge script sends it:
//   {"cmd": NAME, "args": VALUE}    arguments as JSON (absent means {})
//   {"cmd": NAME, "bytes": BASE64}  arguments as raw bytes
struct WireCall {
    std::string command;
    InvokePayload payload;
};

// Errors are the texts the page's promise is rejected with.
Result<WireCall> decode_call(std::string_view message);

}  // namespace frelt
