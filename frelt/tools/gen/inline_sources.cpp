#include "inline_sources.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace frelt::gen {
namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::size_t find_nocase(std::string_view text, std::string_view needle, std::size_t from) {
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (starts_with_nocase(text.substr(i), needle)) {
            return i;
        }
    }
    return std::string_view::npos;
}

// True when the opening tag's attributes name `src` (as a whole attribute name).
bool has_src_attribute(std::string_view attributes) {
    std::string lowered(attributes);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (auto at = lowered.find("src"); at != std::string::npos; at = lowered.find("src", at + 1)) {
        bool starts = at == 0 || std::isspace(static_cast<unsigned char>(lowered[at - 1])) != 0;
        auto next = at + 3 < lowered.size() ? lowered[at + 3] : '\0';
        bool ends = next == '\0' || next == '=' || next == '/' ||
                    std::isspace(static_cast<unsigned char>(next)) != 0;
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<InlineSource> inline_sources(std::string_view html) {
    std::vector<InlineSource> found;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        auto rest = html.substr(at);
        if (rest.starts_with("<!--")) {
            auto end = html.find("-->", at + 4);
            if (end == std::string_view::npos) {
                break;
            }
            at = end + 3;
            continue;
        }
        CspHashKind kind = CspHashKind::script;
        std::string_view name;
        if (starts_with_nocase(rest, "<script")) {
            name = "script";
        } else if (starts_with_nocase(rest, "<style")) {
            name = "style";
            kind = CspHashKind::style;
        } else {
            at += 1;
            continue;
        }
        auto after_name = at + 1 + name.size();
        auto next = after_name < html.size() ? html[after_name] : '\0';
        auto tag_end = html.find('>', after_name);
        if (tag_end == std::string_view::npos) {
            break;
        }
        if (next != '>' && std::isspace(static_cast<unsigned char>(next)) == 0 && next != '/') {
            at = after_name;  // another element, such as <scripts>
            continue;
        }
        auto attributes = html.substr(after_name, tag_end - after_name);
        auto close = find_nocase(html, "</" + std::string(name), tag_end + 1);
        if (close == std::string_view::npos) {
            break;
        }
        if (kind == CspHashKind::style || !has_src_attribute(attributes)) {
            found.push_back({kind, html.substr(tag_end + 1, close - tag_end - 1)});
        }
        at = close + 2 + name.size();
    }
    return found;
}

}  // namespace frelt::gen
