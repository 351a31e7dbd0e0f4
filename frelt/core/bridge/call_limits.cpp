#include "call_limits.hpp"

#include "../json.hpp"
#include "bounded_json.hpp"

namespace frelt {
namespace {

std::string in_flight_text(const std::string& held, const std::string& size) {
    return "invalid command call: this page's calls still waiting for an answer hold " + held +
           " bytes, and this one of " + size + " bytes would pass the " +
           std::to_string(k_max_in_flight_bytes / (std::size_t{1024} * 1024)) +
           " MiB one web view may have in flight; await some first";
}

}  // namespace

std::string in_flight_refusal(std::size_t held, std::size_t size) {
    return in_flight_text(std::to_string(held), std::to_string(size));
}

std::string call_limits_script() {
    Json limits{{"messageBytes", k_max_message_bytes},
                {"inFlightBytes", k_max_in_flight_bytes},
                {"tooLarge", "invalid command call: " + message_too_large()},
                {"inFlight", in_flight_text("{held}", "{size}")}};
    return "Object.defineProperty(window, '__FRELT_CALL_LIMITS__', { value: Object.freeze(" +
           limits.dump() + ") });";
}

}  // namespace frelt
