#include "bounded_json.hpp"

#include <string>

namespace frelt {

bool nesting_within(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (in_string) {
            if (ch == '\\') {
                ++i;  // an escaped character never ends the string
            } else if (ch == '"') {
                in_string = false;
            }
            continue;
        }
        switch (ch) {
            case '"':
                in_string = true;
                break;
            case '[':
            case '{':
                if (++depth > limit) {
                    return false;
                }
                break;
            case ']':
            case '}':
                // Unbalanced text is the parser's to refuse.
                if (depth > 0) {
                    --depth;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

Result<Json> parse_page_json(std::string_view text) {
    if (!nesting_within(text, k_max_message_depth)) {
        return Error{"the message nests arrays and objects more than " +
                     std::to_string(k_max_message_depth) + " levels deep"};
    }
    return Json::parse(text, nullptr, false);
}

}  // namespace frelt
