#pragma once

#include <cstddef>
#include <string_view>

#include "../json.hpp"
#include "../result.hpp"

namespace frelt {

// How deeply arrays and objects may nest in one message from a page, the
// message's own envelope counted. Copying, comparing and writing a JSON value
// recurse once per level, so a deeper value could exhaust the host's stack.
inline constexpr std::size_t k_max_message_depth = 128;

// True when no array or object in `text` lies deeper than `limit` levels.
// Reads the text once, without building anything.
bool nesting_within(std::string_view text, std::size_t limit);

// The one way page data becomes JSON on the host: text nested deeper than
// k_max_message_depth is refused before it is parsed (the error names the
// limit); text that is not JSON gives a discarded value, as Json::parse does.
Result<Json> parse_page_json(std::string_view text);

}  // namespace frelt
