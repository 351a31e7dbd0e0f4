#include "request_handler.hpp"

namespace frelt {

// First cut: every request is answered as missing. The lookup chain, decoding
// and content types follow.
HttpResponse handle_asset_request(const AssetTable& /*table*/, std::string_view /*origin*/,
                                  std::string_view url) {
    HttpResponse response;
    response.status = 500;
    response.headers = {{"Content-Type", "text/plain"}};
    auto text = std::string("asset not found: ") + std::string(url);
    response.body.assign(text.begin(), text.end());
    return response;
}

}  // namespace frelt
