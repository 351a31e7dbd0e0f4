#include "capability.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace frelt {
namespace {

std::string at(std::string_view source, std::string_view field) {
    return std::string(source) + ": " + std::string(field) + ": ";
}

Result<std::vector<std::string>> string_list(const Json& value, std::string_view source,
                                             std::string_view field) {
    if (!value.is_array()) {
        return Error{at(source, field) + "expected a list of strings"};
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string() || value[i].get_ref<const std::string&>().empty()) {
            return Error{at(source, std::string(field) + "[" + std::to_string(i) + "]") +
                         "expected a non-empty string"};
        }
        out.push_back(value[i].get<std::string>());
    }
    return out;
}

Result<std::string> text(const Json& value, std::string_view source, std::string_view field) {
    if (!value.is_string()) {
        return Error{at(source, field) + "expected a string"};
    }
    return value.get<std::string>();
}

const Catalogue* find_catalogue(std::span<const Catalogue> catalogues, std::string_view key) {
    for (const auto& catalogue : catalogues) {
        if (catalogue.key == key) {
            return &catalogue;
        }
    }
    return nullptr;
}

// Follows a reference through sets down to permissions.
class Expander {
public:
    explicit Expander(std::span<const Catalogue> catalogues) : m_catalogues(catalogues) {}

    struct Reached {
        const Catalogue* catalogue;
        const Permission* permission;
    };

    // `reference` is "namespace:identifier"; false when it names nothing.
    bool expand(std::string_view reference, std::vector<Reached>& out) {
        auto colon = reference.rfind(':');
        if (colon == std::string_view::npos) {
            return false;
        }
        const auto* catalogue = find_catalogue(m_catalogues, reference.substr(0, colon));
        return catalogue != nullptr && expand_in(*catalogue, reference.substr(colon + 1), out);
    }

private:
    bool expand_in(const Catalogue& catalogue, std::string_view name, std::vector<Reached>& out) {
        std::string key = catalogue.key + ":" + std::string(name);
        if (name == catalogue.default_set.identifier) {
            // A set reached twice (or through itself) adds nothing new.
            if (!m_sets.insert(key).second) {
                return true;
            }
            for (const auto& reference : catalogue.default_set.permissions) {
                bool found = reference.find(':') == std::string::npos
                                 ? expand_in(catalogue, reference, out)
                                 : expand(reference, out);
                if (!found) {
                    return false;
                }
            }
            return true;
        }
        auto it = catalogue.permissions.find(std::string(name));
        if (it == catalogue.permissions.end()) {
            return false;
        }
        if (m_permissions.insert(key).second) {
            out.push_back({&catalogue, &it->second});
        }
        return true;
    }

    std::span<const Catalogue> m_catalogues;
    std::set<std::string> m_sets;
    std::set<std::string> m_permissions;
};

void add_entry(std::vector<OwnedEntry>& entries, const OwnedEntry& entry) {
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) {
        entries.push_back(entry);
    }
}

std::vector<OwnedEntry> capability_entries(const Capability& capability) {
    std::vector<OwnedEntry> entries;
    if (capability.local) {
        entries.push_back({OriginKind::local, {}, capability.windows, capability.webviews, {}});
    }
    for (const auto& url : capability.remote_urls) {
        entries.push_back({OriginKind::remote, url, capability.windows, capability.webviews, {}});
    }
    return entries;
}

}  // namespace

Result<Capability> read_capability(const Json& json, std::string_view source) {
    if (!json.is_object()) {
        return Error{std::string(source) + ": expected a JSON object"};
    }
    Capability capability;
    capability.source = std::string(source);
    for (const auto& [key, value] : json.items()) {
        if (key == "identifier" || key == "description") {
            FRELT_TRY(auto read, text(value, source, key));
            (key == "identifier" ? capability.identifier : capability.description) = read;
        } else if (key == "windows" || key == "webviews" || key == "permissions") {
            FRELT_TRY(auto list, string_list(value, source, key));
            (key == "windows"    ? capability.windows
             : key == "webviews" ? capability.webviews
                                 : capability.permissions) = std::move(list);
        } else if (key == "local") {
            if (!value.is_boolean()) {
                return Error{at(source, key) + "expected true or false"};
            }
            capability.local = value.get<bool>();
        } else if (key == "remote") {
            if (!value.is_object() || value.size() != 1 || !value.contains("urls")) {
                return Error{at(source, key) + "expected {\"urls\": [...]}"};
            }
            FRELT_TRY(auto urls, string_list(value["urls"], source, "remote.urls"));
            capability.remote_urls = std::move(urls);
        } else {
            return Error{at(source, key) + "unknown field"};
        }
    }
    if (capability.identifier.empty()) {
        return Error{at(source, "identifier") + "a capability needs a non-empty identifier"};
    }
    if (capability.windows.empty() && capability.webviews.empty()) {
        return Error{at(source, "windows") + "name at least one window or web-view pattern"};
    }
    if (!capability.local && capability.remote_urls.empty()) {
        return Error{at(source, "local") + "a capability that is not local needs remote.urls"};
    }
    return capability;
}

Result<ResolvedCapabilities> resolve_capabilities(std::span<const Capability> capabilities,
                                                  std::span<const Catalogue> catalogues) {
    ResolvedCapabilities resolved;
    std::set<std::string> identifiers;
    for (const auto& capability : capabilities) {
        if (!identifiers.insert(capability.identifier).second) {
            return Error{at(capability.source, "identifier") + "`" + capability.identifier +
                         "` is already used by another capability"};
        }
        Expander expander(catalogues);
        std::vector<Expander::Reached> reached;
        for (std::size_t i = 0; i < capability.permissions.size(); ++i) {
            const auto& reference = capability.permissions[i];
            if (!expander.expand(reference, reached)) {
                return Error{at(capability.source, "permissions[" + std::to_string(i) + "]") +
                             "unknown permission or set `" + reference + "`"};
            }
        }
        auto entries = capability_entries(capability);
        for (const auto& [catalogue, permission] : reached) {
            bool has_scope = permission->scope_allow || permission->scope_deny;
            bool has_commands =
                !permission->commands_allowed.empty() || !permission->commands_denied.empty();
            std::optional<std::uint32_t> scope_id;
            if (has_scope) {
                OwnedScope scope{permission->scope_allow.value_or(std::vector<Json>{}),
                                 permission->scope_deny.value_or(std::vector<Json>{})};
                if (has_commands) {
                    scope_id = static_cast<std::uint32_t>(resolved.command_scopes.size());
                    resolved.command_scopes.emplace(*scope_id, std::move(scope));
                } else if (!catalogue->plugin.empty()) {
                    auto& global = resolved.global_scopes[catalogue->plugin];
                    global.allow.insert(global.allow.end(), scope.allow.begin(), scope.allow.end());
                    global.deny.insert(global.deny.end(), scope.deny.begin(), scope.deny.end());
                }
            }
            const std::string& plugin = catalogue->plugin;
            auto full = [&plugin](const std::string& command) {
                return std::string(k_plugin_prefix) + plugin + "|" + command;
            };
            for (auto entry : entries) {
                entry.scope = scope_id;
                for (const auto& command : permission->commands_allowed) {
                    add_entry(resolved.allowed[full(command)], entry);
                }
                for (const auto& command : permission->commands_denied) {
                    add_entry(resolved.denied[full(command)], entry);
                }
            }
        }
    }
    return resolved;
}

}  // namespace frelt
