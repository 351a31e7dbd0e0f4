#include "authority.hpp"

#include <algorithm>

#include "glob.hpp"
#include "origin.hpp"

namespace frelt {
namespace {

const CommandEntries* find_command(std::span<const CommandEntries> table,
                                   std::string_view command) {
    auto it =
        std::lower_bound(table.begin(), table.end(), command,
                         [](const CommandEntries& e, std::string_view c) { return e.command < c; });
    return it != table.end() && it->command == command ? &*it : nullptr;
}

bool any_match(std::span<const std::string_view> patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](std::string_view pattern) { return glob_match(pattern, label); });
}

bool entry_matches(const ResolvedEntry& entry, const CallSource& source, bool local) {
    if (entry.origin == OriginKind::local) {
        if (!local) {
            return false;
        }
    } else if (local || !glob_match(entry.remote_url, source.url)) {
        return false;
    }
    return any_match(entry.webview_patterns, source.webview_label) ||
           any_match(entry.window_patterns, source.window_label);
}

}  // namespace

AccessDecision Authority::check(std::string_view command, const CallSource& source,
                                std::string_view app_origin) const {
    return check(command, source,
                 is_local_url(source.url, app_origin) ? OriginKind::local : OriginKind::remote);
}

AccessDecision Authority::check(std::string_view command, const CallSource& source,
                                OriginKind origin) const {
    bool plugin_command = command.starts_with(k_plugin_prefix);
    if (!plugin_command && !m_tables.has_app_catalogue) {
        return {AccessVerdict::application, {}};
    }
    if (command == k_channel_fetch) {
        return {AccessVerdict::channel, {}};
    }
    if (find_command(m_tables.denied, command) != nullptr) {
        return {AccessVerdict::refused, {}};
    }
    const auto* allowed = find_command(m_tables.allowed, command);
    if (allowed == nullptr) {
        return {AccessVerdict::refused, {}};
    }
    bool local = origin == OriginKind::local;
    AccessDecision decision{AccessVerdict::refused, {}};
    for (const auto& entry : allowed->entries) {
        if (entry_matches(entry, source, local)) {
            decision.entries.push_back(&entry);
        }
    }
    if (!decision.entries.empty()) {
        decision.verdict = plugin_command ? AccessVerdict::admitted : AccessVerdict::application;
    }
    return decision;
}

std::optional<ScopeEntries> Authority::global_scope(std::string_view plugin) const {
    for (const auto& scope : m_tables.global_scopes) {
        if (scope.plugin == plugin) {
            return scope.entries;
        }
    }
    return std::nullopt;
}

std::optional<ScopeEntries> Authority::command_scope(std::uint32_t id) const {
    for (const auto& scope : m_tables.command_scopes) {
        if (scope.id == id) {
            return scope.entries;
        }
    }
    return std::nullopt;
}

std::vector<Json> scope_values(std::span<const std::string_view> texts) {
    std::vector<Json> values;
    for (auto text : texts) {
        auto value = Json::parse(text, nullptr, false);
        if (!value.is_discarded()) {
            values.push_back(std::move(value));
        }
    }
    return values;
}

}  // namespace frelt
