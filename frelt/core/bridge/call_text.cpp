#include "call_text.hpp"

#include <cstdint>
#include <span>

#include "../base64.hpp"

namespace frelt {
namespace {

// Ids are the transport's counter; more digits than this are not one of its.
constexpr std::size_t k_max_id_digits = 16;

std::string_view kind_word(InvokeAnswer::Kind kind) {
    switch (kind) {
        case InvokeAnswer::Kind::reply:
            return "reply";
        case InvokeAnswer::Kind::bytes:
            return "bytes";
        case InvokeAnswer::Kind::error:
            break;
    }
    return "error";
}

}  // namespace

std::optional<PostedCall> read_posted_call(std::string_view text) {
    auto split = text.substr(0, k_max_id_digits + 1).find('\n');
    if (split == std::string_view::npos || split == 0) {
        return std::nullopt;
    }
    auto id = text.substr(0, split);
    for (char c : id) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    return PostedCall{id, text.substr(split + 1)};
}

std::string answer_text(std::string_view id, const InvokeAnswer& answer) {
    auto kind = kind_word(answer.kind);
    const bool bytes = answer.kind == InvokeAnswer::Kind::bytes;
    auto payload_size = bytes ? base64_size(answer.payload.size()) : answer.payload.size();
    std::string text;
    text.reserve(id.size() + kind.size() + 2 + payload_size);
    text.append(id).append(1, '\n').append(kind).append(1, '\n');
    if (bytes) {
        base64_append(std::span(reinterpret_cast<const std::uint8_t*>(answer.payload.data()),
                                answer.payload.size()),
                      text);
    } else {
        text.append(answer.payload);
    }
    return text;
}

}  // namespace frelt
