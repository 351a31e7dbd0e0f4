#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../../core/json.hpp"

namespace frelt {

// One permission: the commands it allows or denies (bare names, without the
// "plugin:" prefix) and the scope entries it contributes.
struct Permission {
    std::string identifier;
    std::vector<std::string> commands_allowed;
    std::vector<std::string> commands_denied;
    std::optional<std::vector<Json>> scope_allow;
    std::optional<std::vector<Json>> scope_deny;
};

// A named list of references: a permission identifier of the same catalogue, or
// "namespace:set" for a set of another one.
struct PermissionSet {
    std::string identifier;
    std::string description;
    std::vector<std::string> permissions;
};

// What one namespace ("core:window", "opener", ...) lets a capability grant.
struct Catalogue {
    std::string key;
    // The plug-in whose commands the permissions name; empty for the umbrella.
    std::string plugin;
    PermissionSet default_set;
    std::map<std::string, Permission> permissions;
};

// The shell's catalogues, one per namespace: the umbrella "core", then one per
// plug-in of the shell's command list (frelt/core/plugins/command_names.hpp).
std::vector<Catalogue> builtin_catalogues();

// "open_url" -> "open-url".
std::string permission_suffix(std::string_view command);

}  // namespace frelt
