#include "answer_text.hpp"

#include <cstdint>
#include <span>

#include "../base64.hpp"

namespace frelt {

std::string answer_text(const InvokeAnswer& answer) {
    switch (answer.kind) {
        case InvokeAnswer::Kind::reply:
            return "R" + answer.payload;
        case InvokeAnswer::Kind::bytes: {
            std::span bytes(reinterpret_cast<const std::uint8_t*>(answer.payload.data()),
                            answer.payload.size());
            return "B" + base64_encode(bytes);
        }
        case InvokeAnswer::Kind::error:
            break;
    }
    return "E" + answer.payload;
}

}  // namespace frelt
