#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "../config.hpp"
#include "../http_response.hpp"
#include "../log.hpp"
#include "asset_table.hpp"

namespace frelt {

using HttpHeader = std::pair<std::string, std::string>;

// Whether the table's hash sources are added to a configured policy.
enum class CspHashes { added, left_out };

struct AssetRequestOptions {
    // Headers the configuration adds to every successful answer; sent first.
    std::span<const HttpHeader> extra_headers{};
    // The configured content security policy, sent last with every successful
    // answer; documents get their own inline hashes added too.
    std::optional<std::string_view> csp{};
    CspHashes csp_hashes = CspHashes::added;
    // Receives the fallback notes (debug) and a final miss (error). Without
    // one, nothing is formatted or written.
    const Logger* log = nullptr;
};

// What the configuration asks of every answer. The options borrow from
// `security`, which must outlive them.
AssetRequestOptions asset_request_options(const SecurityConfig& security);

// Answers one request of the web view to the app-local origin `origin`
// (e.g. "http://main.localhost") from the asset table. `url` is the request's
// full address; its method, headers (a Range header too) and body do not
// matter, and every file is answered in full with status 200. Never fails and
// never throws: every problem becomes a 500 response with a text/plain body.
HttpResponse handle_asset_request(const AssetTable& table, std::string_view origin,
                                  std::string_view url,
                                  const AssetRequestOptions& options = {}) noexcept;

}  // namespace frelt
