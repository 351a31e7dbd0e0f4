#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "../call/invoke.hpp"
#include "../result.hpp"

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

// The command a message names, read without building anything and stopping
// right after it (the page's bridge writes it first), so that a call its
// sender may not make is refused before its arguments are read. Nothing when
// the message names none it can show at once; decode_call says why.
std::optional<std::string> read_command_name(std::string_view message);

}  // namespace frelt
