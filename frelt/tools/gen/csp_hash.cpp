#include "csp_hash.hpp"

#include <openssl/evp.h>

#include <array>

#include "../../core/base64.hpp"

namespace frelt::gen {

Result<std::string> sha256_hash_source(std::span<const std::uint8_t> content) {
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(content.data(), content.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        return Error{"SHA-256 digest failed"};
    }
    return "'sha256-" + base64_encode(std::span(digest).first(length)) + "'";
}

}  // namespace frelt::gen
