#include "request_handler.hpp"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <optional>

#include "../url/url_origin.hpp"
#include "brotli_stream.hpp"
#include "content_type.hpp"
#include "csp.hpp"
#include "perfect_hash.hpp"
#include "url_path.hpp"
#include "utf8.hpp"

namespace frelt {

namespace {

constexpr std::string_view k_allow_origin = "Access-Control-Allow-Origin";
constexpr std::string_view k_content_type = "Content-Type";
constexpr std::string_view k_csp = "Content-Security-Policy";

struct FoundAsset {
    const AssetEntry* entry = nullptr;
    std::vector<std::uint8_t> content;
};

// A header value may hold no control character other than a tab.
bool is_valid_header_value(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

std::vector<std::uint8_t> text_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The 500 answer. Its own origin header is left out when that value is the
// one that cannot be sent.
HttpResponse error_response(std::string_view allow_origin, std::string_view message) {
    HttpResponse response;
    response.status = 500;
    response.headers.emplace_back(k_content_type, "text/plain");
    if (is_valid_header_value(allow_origin)) {
        response.headers.emplace_back(k_allow_origin, allow_origin);
    }
    response.body = text_bytes(message);
    return response;
}

std::optional<FoundAsset> try_key(const AssetTable& table, std::string_view path) {
    const AssetEntry* entry = find_entry(table.files, asset_key(path));
    if (entry == nullptr) {
        return std::nullopt;
    }
    if (auto content = brotli_decode_exact(entry->stream, entry->facts.size)) {
        return FoundAsset{entry, std::move(*content)};
    }
    return std::nullopt;
}

std::string policy_for(const AssetTable& table, std::string_view key,
                       const AssetRequestOptions& options) {
    if (options.csp_hashes == CspHashes::left_out) {
        return std::string(*options.csp);
    }
    std::span<const CspHash> own;
    if (const auto* document = find_entry(table.document_hashes, key)) {
        own = document->hashes;
    }
    return policy_with_hashes(*options.csp, table.script_hashes, own);
}

// The key of P, then P.html, then P/index.html, then index.html: the first
// entry that exists and decodes. Each fallback is noted before it is tried.
std::optional<FoundAsset> find_with_fallbacks(const AssetTable& table, const std::string& path,
                                              const Logger* log) {
    auto note = [&](std::string_view fallback) {
        if (log != nullptr && log->enabled()) {
            log->debug("Asset `" + path + "` not found; fallback to " + std::string(fallback));
        }
    };
    if (auto found = try_key(table, path)) {
        return found;
    }
    for (std::string_view suffix : {".html", "/index.html"}) {
        std::string candidate = path + std::string(suffix);
        note(candidate);
        if (auto found = try_key(table, candidate)) {
            return found;
        }
    }
    note("index.html");
    return try_key(table, "index.html");
}

HttpResponse serve(const AssetTable& table, std::string_view origin, std::string_view url,
                   const AssetRequestOptions& options) {
    std::string allow_origin = page_origin(origin);
    std::string path = request_path(url, origin);
    auto found = find_with_fallbacks(table, path, options.log);
    if (!found) {
        std::string message = "asset not found: " + path;
        if (options.log != nullptr) {
            options.log->error(message);
        }
        return error_response(allow_origin, message);
    }
    // What the build checked of the content: whether a document needs its
    // text repaired, and which signature the bytes as served match.
    if (found->entry->facts.repair_utf8) {
        make_utf8_lossy(found->content);
    }
    std::string_view type = content_type_of_sniffed(path, found->entry->facts.sniffed_type);

    HttpResponse response;
    response.status = 200;
    response.headers.reserve(options.extra_headers.size() + 3);
    response.headers.assign(options.extra_headers.begin(), options.extra_headers.end());
    response.headers.emplace_back(k_allow_origin, std::move(allow_origin));
    response.headers.emplace_back(k_content_type, type);
    if (options.csp) {
        response.headers.emplace_back(k_csp, policy_for(table, found->entry->key, options));
    }
    for (const auto& [name, value] : response.headers) {
        if (!is_valid_header_value(value)) {
            return error_response(page_origin(origin), "invalid value of the response header " +
                                                           name + ": a control character");
        }
    }
    response.body = std::move(found->content);
    return response;
}

}  // namespace

AssetRequestOptions asset_request_options(const SecurityConfig& security) {
    AssetRequestOptions options;
    options.extra_headers = security.headers;
    if (security.csp) {
        options.csp = *security.csp;
    }
    options.csp_hashes = security.disable_csp_modification ? CspHashes::left_out : CspHashes::added;
    return options;
}

HttpResponse handle_asset_request(const AssetTable& table, std::string_view origin,
                                  std::string_view url,
                                  const AssetRequestOptions& options) noexcept {
    try {
        return serve(table, origin, url, options);
    } catch (const std::exception& error) {
        try {
            return error_response(page_origin(origin), error.what());
        } catch (...) {
            return HttpResponse{500, {}, {}};
        }
    } catch (...) {
        try {
            return error_response(page_origin(origin), "internal error");
        } catch (...) {
            return HttpResponse{500, {}, {}};
        }
    }
}

}  // namespace frelt
