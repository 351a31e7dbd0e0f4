#include "catalogues.hpp"

#include <utility>

#include "../../core/plugins/command_names.hpp"

namespace frelt {
namespace {

constexpr std::string_view k_opener = "opener";

// Two permissions per command; the default set allows the commands granted by
// default, in the list's order.
Catalogue plugin_catalogue(const PluginCommandNames& plugin) {
    Catalogue catalogue;
    catalogue.plugin = std::string(plugin.plugin);
    catalogue.key =
        plugin.plugin == k_opener ? std::string(k_opener) : "core:" + std::string(plugin.plugin);
    catalogue.default_set.identifier = "default";
    for (const auto& command : plugin.commands) {
        auto suffix = permission_suffix(command.name);
        Permission allow{"allow-" + suffix, {std::string(command.name)}, {}, {}, {}};
        Permission deny{"deny-" + suffix, {}, {std::string(command.name)}, {}, {}};
        catalogue.permissions.emplace(allow.identifier, std::move(allow));
        catalogue.permissions.emplace(deny.identifier, std::move(deny));
        if (command.grant == Grant::by_default) {
            catalogue.default_set.permissions.push_back("allow-" + suffix);
        }
    }
    if (plugin.plugin == k_opener) {
        Permission urls{"allow-default-urls", {}, {}, std::vector<Json>{}, {}};
        for (const char* pattern : {"mailto:*", "tel:*", "http://*", "https://*"}) {
            urls.scope_allow->push_back(Json{{"url", pattern}});
        }
        catalogue.permissions.emplace(urls.identifier, std::move(urls));
        catalogue.default_set.permissions.emplace_back("allow-default-urls");
    }
    return catalogue;
}

}  // namespace

std::string permission_suffix(std::string_view command) {
    std::string suffix(command);
    for (auto& c : suffix) {
        if (c == '_') {
            c = '-';
        }
    }
    return suffix;
}

std::vector<Catalogue> builtin_catalogues() {
    std::vector<Catalogue> catalogues;
    Catalogue core;
    core.key = "core";
    core.default_set.identifier = "default";
    catalogues.push_back(std::move(core));
    for (const auto& plugin : k_shell_commands) {
        catalogues.push_back(plugin_catalogue(plugin));
        // The umbrella's default set reaches every core plug-in's default set.
        if (plugin.plugin != k_opener) {
            catalogues.front().default_set.permissions.push_back(catalogues.back().key +
                                                                 ":default");
        }
    }
    return catalogues;
}

}  // namespace frelt
