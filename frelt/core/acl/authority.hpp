#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "../call/invoke.hpp"
#include "../json.hpp"

namespace frelt {

// The access-control authority: the resolved effect of the application's
// capabilities, fixed at build time. Every table is a view of constant data
// (the generator writes the arrays), so an Authority is cheap to copy and is
// never written after construction. All checks run on the main thread; with
// nothing mutable inside, no lock is needed.

enum class OriginKind { local, remote };

// One grant of a command: who may call it.
struct ResolvedEntry {
    OriginKind origin = OriginKind::local;
    // For remote entries: a glob over the calling page's whole URL.
    std::string_view remote_url;
    std::span<const std::string_view> window_patterns;
    std::span<const std::string_view> webview_patterns;
    std::optional<std::uint32_t> scope;
};

// A full command name ("plugin:window|title") and its entries.
struct CommandEntries {
    std::string_view command;
    std::span<const ResolvedEntry> entries;
};

// Scope values as JSON texts, in the order the permissions gave them.
struct ScopeEntries {
    std::span<const std::string_view> allow;
    std::span<const std::string_view> deny;
};

struct CommandScope {
    std::uint32_t id = 0;
    ScopeEntries entries;
};

struct GlobalScope {
    std::string_view plugin;
    ScopeEntries entries;
};

// Each span is sorted by its key (command, id, plug-in name); the generator
// writes them so.
struct AuthorityTables {
    std::span<const CommandEntries> allowed;
    std::span<const CommandEntries> denied;
    std::span<const CommandScope> command_scopes;
    std::span<const GlobalScope> global_scopes;
    // With a catalogue for the application's own commands, those are checked
    // too; without one they pass unchecked.
    bool has_app_catalogue = false;
};

enum class AccessVerdict {
    application,  // an application command, not subject to the tables
    channel,      // the bridge's own channel-fetch command
    admitted,
    refused,
};

struct AccessDecision {
    AccessVerdict verdict = AccessVerdict::refused;
    // The entries that admitted the call (only for `admitted`).
    std::vector<const ResolvedEntry*> entries;
};

inline constexpr std::string_view k_plugin_prefix = "plugin:";
inline constexpr std::string_view k_channel_fetch = "plugin:__FRELT_CHANNEL__|fetch";

class Authority {
public:
    // Admits no plug-in command at all.
    Authority() = default;
    explicit Authority(AuthorityTables tables) : m_tables(tables) {}

    // Decides one call. `command` is the full name as sent; `source` is what the
    // runtime knows of the sender; `app_origin` is the runtime's app-local origin.
    AccessDecision check(std::string_view command, const CallSource& source,
                         std::string_view app_origin) const;
    // The same, with the kind of the sender's origin already known (the core
    // decides it once per document).
    AccessDecision check(std::string_view command, const CallSource& source,
                         OriginKind origin) const;

    // The scope stored for a plug-in, if any.
    std::optional<ScopeEntries> global_scope(std::string_view plugin) const;
    std::optional<ScopeEntries> command_scope(std::uint32_t id) const;

    const AuthorityTables& tables() const { return m_tables; }

private:
    AuthorityTables m_tables;
};

// Reads scope texts back into JSON values; a text that does not parse is left out.
std::vector<Json> scope_values(std::span<const std::string_view> texts);

}  // namespace frelt
