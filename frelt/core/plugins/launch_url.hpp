#pragma once

#include <string_view>

#include "../result.hpp"

namespace frelt {

// Whether an address may be handed to the system's launcher at all, before any
// scope is consulted: the launcher reads it as a C string and a URL parser, so
// what the scope matched must be exactly what is launched. Refuses control
// characters (C0, DEL, C1: a NUL would cut the launched text short) and text
// that is not an absolute URL: a scheme, a colon and something after it, with
// a host when the scheme is one whose addresses need one.
Result<void> check_launch_url(std::string_view url);

}  // namespace frelt
