// Feeds arbitrary request addresses, origins and stored streams to the asset
// handler and checks what must hold for every answer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "frelt/core/assets/asset_facts.hpp"
#include "frelt/core/assets/asset_lookup.hpp"
#include "frelt/core/assets/brotli_stream.hpp"
#include "frelt/core/assets/request_handler.hpp"
#include "frelt/core/assets/url_path.hpp"
#include "frelt/core/assets/utf8.hpp"
#include "frelt/core/url/url_origin.hpp"
#include "generated.hpp"

namespace {

constexpr std::string_view k_origin = "http://main.localhost";

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view header(const frelt::HttpResponse& response, std::string_view name) {
    for (const auto& [key, value] : response.headers) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

void check_response(const frelt::HttpResponse& response) {
    check(response.status == 200 || response.status == 500);
    check(!header(response, "Content-Type").empty());
    for (const auto& [name, value] : response.headers) {
        for (char c : value) {
            auto byte = static_cast<unsigned char>(c);
            check(byte >= 0x20 || byte == '\t');
            check(byte != 0x7F);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const frelt::AssetTable real_table = app_generated::asset_table();
    FuzzedDataProvider input(data, size);
    const int mode = input.ConsumeIntegralInRange(0, 3);
    std::string origin(k_origin);
    if (mode == 3) {
        origin = input.ConsumeRandomLengthString(64);
    }
    std::string url = input.ConsumeRandomLengthString(256);
    if (mode == 1 || mode == 3) {
        url = origin + url;
    }

    frelt::HttpResponse response;
    if (mode == 2) {
        std::string stream = input.ConsumeRemainingBytesAsString();
        // One entry whose stream is whatever the input says: with one slot
        // every key lands on it, so every request decodes those bytes.
        // Facts as the build would record them for such a stream.
        auto content = frelt::brotli_decode(bytes_of(stream));
        const frelt::AssetEntry entries[] = {
            {"/index.html", bytes_of(stream),
             content ? frelt::asset_facts("/index.html", *content) : frelt::AssetFacts{}}};
        const frelt::Displacement displacements[] = {{0, 0}};
        frelt::AssetTable table;
        table.files = {0, displacements, entries};
        response = frelt::handle_asset_request(table, origin, url);
        // The fixture's only file is the document: either it decodes and is
        // served, or nothing does and the answer is the 500.
        auto decoded = frelt::lookup_asset(table, "/index.html");
        check((response.status == 200) == decoded.has_value());
        if (decoded) {
            frelt::make_utf8_lossy(*decoded);
            check(response.body == *decoded);
        }
    } else {
        response = frelt::handle_asset_request(real_table, origin, url);
        // The document is always there to fall back to.
        check(response.status == 200 || mode == 3);
    }
    check_response(response);

    // The pieces the handler is built from keep their own promises.
    auto path = frelt::request_path(url, origin);
    check(frelt::is_valid_utf8(bytes_of(path)));
    auto key = frelt::asset_key(path);
    check(!key.empty());
    check(key.find("//", 1) == std::string::npos);
    auto lossy = frelt::utf8_lossy(url);
    check(frelt::is_valid_utf8(bytes_of(lossy)));
    check(frelt::is_valid_utf8(bytes_of(url)) == (lossy == url));
    auto allow = frelt::page_origin(origin);
    check(allow == "null" || allow.find("://") != std::string::npos);
    return 0;
}
