#include "message_wire.hpp"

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
    auto value = Json::parse(message_json, nullptr, false);
    if (!value.is_string()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

std::string answer_json(std::string_view id, const InvokeAnswer& answer) {
    std::string text(id);
    text += answer.kind == InvokeAnswer::Kind::reply ? "\nreply\n" : "\nerror\n";
    text += answer.payload;
    return Json(std::move(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace frelt::win32::webview2
