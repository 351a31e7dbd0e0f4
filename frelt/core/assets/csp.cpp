#include "csp.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "../ascii.hpp"

namespace frelt {
namespace {

struct Directive {
    std::string name;  // lower case
    std::string text;  // as configured, trimmed
};

constexpr std::string_view k_spaces = " \t\n\f\r";

std::string_view trim(std::string_view text) {
    auto first = text.find_first_not_of(k_spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    auto last = text.find_last_not_of(k_spaces);
    return text.substr(first, last - first + 1);
}

std::vector<Directive> directives(std::string_view policy) {
    std::vector<Directive> out;
    while (!policy.empty()) {
        auto end = policy.find(';');
        auto text = trim(policy.substr(0, end));
        policy = end == std::string_view::npos ? std::string_view{} : policy.substr(end + 1);
        if (!text.empty()) {
            out.push_back(
                {ascii_lower(text.substr(0, text.find_first_of(k_spaces))), std::string(text)});
        }
    }
    return out;
}

Directive* find(std::vector<Directive>& list, std::string_view name) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Directive& d) { return d.name == name; });
    return it == list.end() ? nullptr : &*it;
}

void add_sources(std::vector<Directive>& list, std::string_view name,
                 const std::vector<std::string_view>& sources) {
    if (sources.empty()) {
        return;
    }
    auto* directive = find(list, name);
    if (directive == nullptr) {
        const auto* fallback = find(list, "default-src");
        if (fallback == nullptr) {
            return;
        }
        auto values = fallback->text.substr(fallback->name.size());
        list.push_back({std::string(name), std::string(name) + values});
        directive = &list.back();
    }
    if (ascii_lower(directive->text).find("'unsafe-inline'") != std::string::npos) {
        return;
    }
    for (auto source : sources) {
        directive->text += ' ';
        directive->text += source;
    }
}

}  // namespace

std::string policy_with_hashes(std::string_view policy, std::span<const CspHash> first,
                               std::span<const CspHash> second) {
    std::vector<std::string_view> scripts;
    std::vector<std::string_view> styles;
    for (auto hashes : {first, second}) {
        for (const auto& hash : hashes) {
            (hash.kind == CspHashKind::script ? scripts : styles).push_back(hash.source);
        }
    }
    auto list = directives(policy);
    add_sources(list, "script-src", scripts);
    add_sources(list, "style-src", styles);
    std::string out;
    for (const auto& directive : list) {
        if (!out.empty()) {
            out += "; ";
        }
        out += directive.text;
    }
    return out;
}

}  // namespace frelt
