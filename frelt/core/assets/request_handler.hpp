#pragma once

#include <string_view>

#include "../http_response.hpp"
#include "asset_table.hpp"

namespace frelt {

// Answers one request of the web view to the app-local origin `origin`
// (e.g. "http://main.localhost") from the asset table. Never fails and never
// throws: every problem becomes a 500 response.
HttpResponse handle_asset_request(const AssetTable& table, std::string_view origin,
                                  std::string_view url);

}  // namespace frelt
