#include "url_path.hpp"

#include <optional>

#include "../ascii.hpp"
#include "utf8.hpp"

namespace frelt {

namespace {

std::optional<int> hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// Length of a leading drive ("C:") or share ("//server/share", either
// separator) prefix, or 0.
std::size_t prefix_length(std::string_view path) {
    if (path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':') {
        return 2;
    }
    if (path.size() < 3 || !is_separator(path[0]) || !is_separator(path[1]) ||
        is_separator(path[2])) {
        return 0;
    }
    auto component_end = [&](std::size_t from) {
        while (from < path.size() && !is_separator(path[from])) {
            ++from;
        }
        return from;
    };
    // The server, then the share name if there is one.
    std::size_t end = component_end(2);
    if (end + 1 < path.size() && !is_separator(path[end + 1])) {
        end = component_end(end + 1);
    }
    return end;
}

}  // namespace

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            auto high = hex_value(text[i + 1]);
            auto low = hex_value(text[i + 2]);
            if (high && low) {
                out += static_cast<char>(*high * 16 + *low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string request_path(std::string_view url, std::string_view origin) {
    if (auto cut = url.find_first_of("?#"); cut != std::string_view::npos) {
        url = url.substr(0, cut);
    }
    std::string_view path = url.starts_with(origin) ? url.substr(origin.size()) : "";
    if (path.ends_with('/')) {
        path.remove_suffix(1);
    }
    std::string decoded = utf8_lossy(percent_decode(path));
    if (decoded.empty()) {
        return "index.html";
    }
    if (decoded.starts_with('/')) {
        decoded.erase(0, 1);
    }
    return decoded;
}

std::string asset_key(std::string_view path) {
    std::size_t prefix = prefix_length(path);
    std::string key(path.substr(0, prefix));
    path.remove_prefix(prefix);
    key.reserve(key.size() + path.size() + 1);
    bool any = false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !is_separator(path[end])) {
            ++end;
        }
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            key += '/';
            key += part;
            any = true;
        }
        start = end + 1;
    }
    if (!any) {
        key += '/';
    }
    return key;
}

}  // namespace frelt
