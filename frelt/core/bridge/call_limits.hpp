#pragma once

#include <cstddef>
#include <string>

namespace frelt {

// Bytes of calls one web view may have sent and not yet had answered. A page
// that sends without awaiting would otherwise pile up copies of its messages
// on their way to the host without end; two messages of the largest size fit.
inline constexpr std::size_t k_max_in_flight_bytes = 128ULL * 1024 * 1024;

// Why a call of `size` bytes is refused while `held` bytes of calls still wait.
std::string in_flight_refusal(std::size_t held, std::size_t size);

// The script that gives a relay's call gate (frelt/js/call_gate.js) the
// host's limits and refusal texts; it runs first in the relay's own world.
std::string call_limits_script();

}  // namespace frelt
