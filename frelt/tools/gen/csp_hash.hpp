#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "../../core/result.hpp"

namespace frelt::gen {

// The policy hash-source of some content: "'sha256-" + base64(SHA-256) + "'".
Result<std::string> sha256_hash_source(std::span<const std::uint8_t> content);

}  // namespace frelt::gen
