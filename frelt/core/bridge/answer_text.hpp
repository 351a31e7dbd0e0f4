#pragma once

#include <string>

#include "invoke.hpp"

namespace frelt {

// One answer as one text, for transports that carry strings to the page: a
// letter for the kind ("R" reply, "B" bytes, "E" error), then the payload:
// the reply's JSON text, the bytes in base64, or the error text.
std::string answer_text(const InvokeAnswer& answer);

}  // namespace frelt
