#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../../core/acl/authority.hpp"
#include "../../core/json.hpp"
#include "../../core/result.hpp"
#include "catalogues.hpp"

namespace frelt {

// One capability file: which windows and pages it covers and which
// permissions and sets ("namespace:identifier") it grants.
//
//   {"identifier": "default", "description": "...",
//    "windows": ["main"], "webviews": ["..."],
//    "local": true, "remote": {"urls": ["https://*.example.com/*"]},
//    "permissions": ["core:default", "opener:default"]}
struct Capability {
    std::string source;  // the file it came from, for error messages
    std::string identifier;
    std::string description;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    bool local = true;
    std::vector<std::string> remote_urls;
    std::vector<std::string> permissions;
};

// Checks a capability's JSON; errors read "SOURCE: FIELD: problem".
Result<Capability> read_capability(const Json& json, std::string_view source);

// The resolved tables with storage of their own; emit_authority writes them
// out as constant arrays.
struct OwnedEntry {
    OriginKind origin = OriginKind::local;
    std::string remote_url;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    std::optional<std::uint32_t> scope;
    bool operator==(const OwnedEntry&) const = default;
};

struct OwnedScope {
    std::vector<Json> allow;
    std::vector<Json> deny;
};

struct ResolvedCapabilities {
    std::map<std::string, std::vector<OwnedEntry>> allowed;
    std::map<std::string, std::vector<OwnedEntry>> denied;
    std::map<std::uint32_t, OwnedScope> command_scopes;
    std::map<std::string, OwnedScope> global_scopes;
};

// Resolves every capability against the catalogues. A reference to an unknown
// permission or set fails with "SOURCE: permissions[i]: ...".
Result<ResolvedCapabilities> resolve_capabilities(std::span<const Capability> capabilities,
                                                  std::span<const Catalogue> catalogues);

}  // namespace frelt
