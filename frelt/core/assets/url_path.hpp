#pragma once

#include <string>
#include <string_view>

namespace frelt {

// The asset path P a request address asks for, relative to the origin's root:
// query and fragment dropped, the origin prefix removed (an address from any
// other origin asks for the root), one trailing "/" removed, percent-decoded
// and read as UTF-8 (invalid sequences become U+FFFD), one leading "/"
// removed. The root is "index.html".
std::string request_path(std::string_view url, std::string_view origin);

// "%" plus two hexadecimal digits becomes that byte; anything else, including
// "+" and a "%" without two digits after it, stays as it is.
std::string percent_decode(std::string_view text);

// The asset key of a path: "/" and "\" both separate, empty and "." parts are
// dropped, ".." is kept as it is, and the parts are joined with "/" behind a
// leading "/". A drive ("C:") or network-share ("//server/share") prefix is
// kept in front instead, so such a key never matches a page file.
std::string asset_key(std::string_view path);

}  // namespace frelt
