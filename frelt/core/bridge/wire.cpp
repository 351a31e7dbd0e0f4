#include "wire.hpp"

#include <utility>

#include "../base64.hpp"
#include "bounded_json.hpp"

namespace frelt {

Result<WireCall> decode_call(std::string_view message) {
    auto read = parse_page_json(message);
    if (!read) {
        return Error{"invalid command call: " + read.error().message};
    }
    auto& parsed = *read;
    if (parsed.is_discarded()) {
        return Error{"invalid command call: the message is not JSON"};
    }
    if (!parsed.is_object()) {
        return Error{"invalid command call: expected a JSON object"};
    }
    auto cmd = parsed.find("cmd");
    if (cmd == parsed.end() || !cmd->is_string()) {
        return Error{"invalid command call: \"cmd\" must be the command name, a string"};
    }
    auto args = parsed.find("args");
    auto bytes = parsed.find("bytes");
    if (args != parsed.end() && bytes != parsed.end()) {
        return Error{"invalid command call: give either \"args\" or \"bytes\", not both"};
    }
    WireCall call{std::move(cmd->get_ref<std::string&>()), Json::object()};
    if (bytes != parsed.end()) {
        auto decoded =
            bytes->is_string() ? base64_decode(bytes->get_ref<const std::string&>()) : std::nullopt;
        if (!decoded) {
            return Error{"invalid command call: \"bytes\" must be base64 text"};
        }
        call.payload = std::move(*decoded);
    } else if (args != parsed.end()) {
        call.payload = std::move(*args);
    }
    return call;
}

}  // namespace frelt
