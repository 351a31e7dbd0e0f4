#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "../../core/bridge/invoke.hpp"

namespace frelt::win32::webview2 {

// The answer to a call from any frame but the top-level document, the same
// text the page's transport gives in such a frame.
inline constexpr std::string_view k_frame_refusal =
    "the command bridge is only available to the main frame";

// One call as the page's transport posts it: "ID\nMESSAGE".
struct PostedCall {
    std::string id;
    std::string message;
};

// Nothing when the text is not a call of the transport (no numeric id); such a
// message has nobody to answer.
std::optional<PostedCall> read_posted_call(std::string_view text);

// The page's message as text, from the runtime's JSON form of it (which keeps
// a NUL inside the text); nothing when the page posted something else.
std::optional<std::string> message_text(std::string_view message_json);

// The answer to post back, as the JSON text of one string "ID\nKIND\nPAYLOAD".
std::string answer_json(std::string_view id, const InvokeAnswer& answer);

}  // namespace frelt::win32::webview2
