#include "semver.hpp"

#include <charconv>

namespace frelt {
namespace {

bool is_identifier_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Dot-separated, non-empty identifiers of [0-9A-Za-z-].
bool valid_identifiers(std::string_view text, bool numeric_no_leading_zero) {
    if (text.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('.', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        auto part = text.substr(start, end - start);
        if (part.empty()) {
            return false;
        }
        bool numeric = true;
        for (char c : part) {
            if (!is_identifier_char(c)) {
                return false;
            }
            numeric = numeric && c >= '0' && c <= '9';
        }
        if (numeric_no_leading_zero && numeric && part.size() > 1 && part[0] == '0') {
            return false;
        }
        start = end + 1;
    }
    return true;
}

Result<std::uint64_t> parse_number(std::string_view text, std::string_view what) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() ||
        (text.size() > 1 && text[0] == '0')) {
        return Error{"invalid " + std::string(what) + " version number `" + std::string(text) +
                     "`"};
    }
    return value;
}

}  // namespace

std::string SemVer::to_string() const {
    auto text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!pre_release.empty()) {
        text += "-" + pre_release;
    }
    if (!build_metadata.empty()) {
        text += "+" + build_metadata;
    }
    return text;
}

Result<SemVer> parse_semver(std::string_view text) {
    SemVer version;
    auto core = text;
    if (auto plus = core.find('+'); plus != std::string_view::npos) {
        version.build_metadata = std::string(core.substr(plus + 1));
        if (!valid_identifiers(version.build_metadata, false)) {
            return Error{"invalid build metadata in version `" + std::string(text) + "`"};
        }
        core = core.substr(0, plus);
    }
    if (auto dash = core.find('-'); dash != std::string_view::npos) {
        version.pre_release = std::string(core.substr(dash + 1));
        if (!valid_identifiers(version.pre_release, true)) {
            return Error{"invalid pre-release part in version `" + std::string(text) + "`"};
        }
        core = core.substr(0, dash);
    }
    auto first = core.find('.');
    auto second = first == std::string_view::npos ? first : core.find('.', first + 1);
    if (second == std::string_view::npos || core.find('.', second + 1) != std::string_view::npos) {
        return Error{"version `" + std::string(text) + "` is not of the form MAJOR.MINOR.PATCH"};
    }
    auto major = parse_number(core.substr(0, first), "major");
    auto minor = parse_number(core.substr(first + 1, second - first - 1), "minor");
    auto patch = parse_number(core.substr(second + 1), "patch");
    for (auto* part : {&major, &minor, &patch}) {
        if (!*part) {
            return part->error();
        }
    }
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

}  // namespace frelt
