#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "../call/invoke.hpp"

namespace frelt {

// The texts the page's transport (frelt/js/page_transport.js) and the host
// exchange. Backends carry them as they are, both ways.
//   a call:       "ID\nMESSAGE"          MESSAGE is the bridge's JSON text
//   its answer:   "ID\nKIND\nPAYLOAD"    KIND "reply" (JSON text), "bytes"
//                                        (base64) or "error" (the error text)

// One call as its transport posted it; both parts borrow from the text.
struct PostedCall {
    std::string_view id;
    std::string_view message;
};

// Nothing when the text does not begin with a transport's id (up to 16
// digits and a line break): such a text has nobody to answer.
std::optional<PostedCall> read_posted_call(std::string_view text);

// The answer's whole text, written in one buffer sized up front.
std::string answer_text(std::string_view id, const InvokeAnswer& answer);

// What a call from any frame but the top-level document is answered with,
// by the host and by the transport in such a frame alike.
inline constexpr std::string_view k_frame_refusal =
    "the command bridge is only available to the main frame";

}  // namespace frelt
