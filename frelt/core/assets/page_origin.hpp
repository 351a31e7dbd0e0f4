#pragma once

#include <string>
#include <string_view>

namespace frelt {

// The origin of a page address as an "Access-Control-Allow-Origin" value:
// scheme "://" host, plus ":" port when the address names a port other than
// the scheme's default. "null" for a data: address, for one without a host
// and for one that is not an address at all.
std::string page_origin(std::string_view address);

}  // namespace frelt
