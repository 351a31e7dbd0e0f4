#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "../json.hpp"
#include "../result.hpp"

namespace frelt {

// How deeply arrays and objects may nest in one message from a page, the
// message's own envelope counted. Copying, comparing and writing a JSON value
// recurse once per level, so a deeper value could exhaust the host's stack.
inline constexpr std::size_t k_max_message_depth = 128;

// How large one message from a page may be. The largest thing a page has
// reason to send is an image at the host's own limit (16 MiB of RGBA): as
// base64 bytes about 22 MiB, as a list of numbers ("255,") up to 64 MiB and a
// little over, so such pixels go as bytes. Anything larger is refused before it
// is copied or parsed.
inline constexpr std::size_t k_max_message_bytes = 64ULL * 1024 * 1024;

// Why a message over the bound is refused, naming the bound.
std::string message_too_large();

// The one way page data becomes JSON on the host, in time linear in the text:
// text larger than k_max_message_bytes or nested deeper than
// k_max_message_depth is refused (the error names the limit); text that is not
// JSON gives a discarded value, as Json::parse does. A key given twice in one
// object keeps its first place and its last value, as Json::parse does.
Result<Json> parse_page_json(std::string_view text);

}  // namespace frelt
