#include "xdg_folders.hpp"

#include <glib.h>

#include <array>

namespace frelt::gtk {

namespace {

constexpr std::array<const char*, 5> k_folders{"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                               "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
constexpr std::array<const char*, 2> k_lists{"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};

bool is_list(std::string_view name) {
    for (const char* list : k_lists) {
        if (name == list) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> usable_xdg_value(std::string_view name, std::string_view value) {
    if (!is_list(name)) {
        if (value.starts_with('/')) {
            return std::string(value);
        }
        return std::nullopt;
    }
    std::string kept;
    while (!value.empty()) {
        const auto colon = value.find(':');
        const auto entry = value.substr(0, colon);
        if (entry.starts_with('/')) {
            kept += (kept.empty() ? "" : ":") + std::string(entry);
        }
        value = colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
    }
    if (kept.empty()) {
        return std::nullopt;
    }
    return kept;
}

void ignore_relative_xdg_folders() {
    auto apply = [](const char* name) {
        const char* value = g_getenv(name);
        if (value == nullptr) {
            return;
        }
        auto usable = usable_xdg_value(name, value);
        if (!usable) {
            g_unsetenv(name);
        } else if (*usable != value) {
            g_setenv(name, usable->c_str(), TRUE);
        }
    };
    for (const char* name : k_folders) {
        apply(name);
    }
    for (const char* name : k_lists) {
        apply(name);
    }
}

}  // namespace frelt::gtk
