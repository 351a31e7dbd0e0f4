#include "decode.hpp"

#include "../bridge/args.hpp"

namespace frelt::commands {

std::string invalid_type(const Json& value, std::string_view expected) {
    return "invalid type: " + describe_value(value) + ", expected " + std::string(expected);
}

std::string invalid_value(const Json& value, std::string_view expected) {
    return "invalid value: " + describe_value(value) + ", expected " + std::string(expected);
}

}  // namespace frelt::commands
