#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace frelt {

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
};

}  // namespace frelt
