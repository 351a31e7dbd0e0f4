#include "message_wire.hpp"

#include "../../core/bridge/answer_text.hpp"
#include "../../core/bridge/bounded_json.hpp"
#include "../../core/json.hpp"

namespace frelt::win32::webview2 {

namespace {

// Ids are the transport's counter; more digits than this are not one of its.
constexpr std::size_t k_max_id_digits = 16;

}  // namespace

std::optional<PostedCall> read_posted_call(std::string_view text) {
    auto split = text.find('\n');
    if (split == std::string_view::npos || split == 0 || split > k_max_id_digits) {
        return std::nullopt;
    }
    auto id = text.substr(0, split);
    for (char c : id) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    return PostedCall{std::string(id), std::string(text.substr(split + 1))};
}

std::optional<std::string> message_text(std::string_view message_json) {
    auto value = parse_page_json(message_json);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::string answer_json(std::string_view id, const InvokeAnswer& answer) {
    std::string text(id);
    switch (answer.kind) {
        case InvokeAnswer::Kind::reply:
            text += "\nreply\n";
            break;
        case InvokeAnswer::Kind::bytes:
            text += "\nbytes\n";
            break;
        case InvokeAnswer::Kind::error:
            text += "\nerror\n";
            break;
    }
    // The payload as the core frames it for text transports (bytes in base64),
    // without its kind letter.
    text += std::string_view(answer_text(answer)).substr(1);
    return Json(std::move(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace frelt::win32::webview2
