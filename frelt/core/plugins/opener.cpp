// plugin:opener|...: hands addresses and files to the system's default
// handlers. Nothing goes through a shell: the runtime passes each address or
// path to the platform's launcher as one argument.
//   open_url {"url", "with"?}   only addresses that the opener's scope allows
//   open_path {"path", "with"?}
//   reveal_item_in_dir {"paths": [...]}

#include "opener.hpp"

#include <array>
#include <memory>
#include <utility>

#include "../acl/authority.hpp"
#include "../acl/glob.hpp"
#include "../platform/path.hpp"
#include "../platform/path_text.hpp"
#include "../scripts.hpp"
#include "../text_prefix.hpp"
#include "command_table.hpp"
#include "launch_url.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:opener|<command>".
constexpr std::string_view k_opener_name = "opener";

// A scope entry {"url": PATTERN} matches an address as a glob over all of it.
bool any_url_matches(const std::vector<Json>& entries, std::string_view url) {
    for (const auto& entry : entries) {
        if (entry.is_object()) {
            auto pattern = entry.find("url");
            if (pattern != entry.end() && pattern->is_string() &&
                glob_match(pattern->get_ref<const std::string&>(), url)) {
                return true;
            }
        }
    }
    return false;
}

// The opener's global scope plus the scopes of the entries that admitted the call.
bool url_in_scope(const CommandContext& c, std::string_view url) {
    const auto& authority = c.env.context().authority;
    std::vector<Json> allow;
    std::vector<Json> deny;
    auto collect = [&](const ScopeEntries& scope) {
        for (auto& value : scope_values(scope.allow)) {
            allow.push_back(std::move(value));
        }
        for (auto& value : scope_values(scope.deny)) {
            deny.push_back(std::move(value));
        }
    };
    if (auto global = authority.global_scope(k_opener_name)) {
        collect(*global);
    }
    for (const auto* entry : c.call.admitted_by) {
        if (entry->scope) {
            if (auto scope = authority.command_scope(*entry->scope)) {
                collect(*scope);
            }
        }
    }
    return !any_url_matches(deny, url) && any_url_matches(allow, url);
}

// A page may not pick the program that opens something: only the system's
// default handler runs.
Result<void> no_program(CommandContext& c) {
    FRELT_TRY(auto with, c.args.optional_string("with"));
    if (with) {
        return Error{"opener: opening with a chosen program (`" + text_prefix(*with) +
                     "`) is not allowed; only the system's default handler is used"};
    }
    return {};
}

Result<Json> launched(const Result<void>& outcome) {
    if (!outcome) {
        return Error{"opener: " + outcome.error().message};
    }
    return reply(nullptr);
}

// Absolute paths, at least one: relative ones would be resolved against what
// the page cannot know, the host's working folder.
Result<std::vector<platform::Path>> reveal_paths(CommandContext& c) {
    FRELT_TRY(auto paths, c.args.paths("paths"));
    if (paths.empty()) {
        return Error{"opener: no path to reveal"};
    }
    std::vector<platform::Path> items;
    for (const auto& path : paths) {
        if (path.empty()) {
            return Error{"opener: an empty path cannot be revealed"};
        }
        auto item = platform::path_from_utf8(path);
        if (!item.is_absolute()) {
            return Error{"opener: `" + text_prefix(path) +
                         "` is not an absolute path and cannot be revealed"};
        }
        items.push_back(std::move(item));
    }
    return items;
}

constexpr std::array<PluginCommand, 3> k_opener_commands{{
    {"open_url",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto url, c.args.string("url"));
         FRELT_TRY_VOID(no_program(c));
         if (auto usable = check_launch_url(url); !usable) {
             return failure("opener: " + usable.error().message);
         }
         if (!url_in_scope(c, url)) {
             return failure("opener: `" + text_prefix(url) +
                            "` is outside the addresses this application may open");
         }
         return launched(c.env.runtime().open_url(url, std::nullopt));
     }},
    {"open_path",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto path, c.args.path("path"));
         FRELT_TRY_VOID(no_program(c));
         if (path.empty()) {
             return failure("opener: the path is empty");
         }
         return launched(c.env.runtime().open_path(platform::path_from_utf8(path), std::nullopt));
     }},
    {.name = "reveal_item_in_dir",
     .run_later =
         [](CommandContext& c, InvokeResponder responder) {
             auto items = reveal_paths(c);
             if (!items) {
                 responder.reject(items.error().message);
                 return;
             }
             // The runtime answers when the desktop has; std::function needs a
             // copyable owner of the one responder.
             auto shared = std::make_shared<InvokeResponder>(std::move(responder));
             c.env.runtime().reveal_items(*items, [shared](const Result<void>& outcome) {
                 auto answer = launched(outcome);
                 if (answer) {
                     shared->resolve(*answer);
                 } else {
                     shared->reject(answer.error().message);
                 }
             });
         }},
}};
static_assert(serves_only_listed(k_opener_name, k_opener_commands));

class OpenerPlugin final : public Plugin {
public:
    explicit OpenerPlugin(OpenerOptions options) : m_options(options) {}
    std::string_view name() const override { return k_opener_name; }

    std::vector<std::string> init_scripts() const override {
        if (!m_options.open_js_links) {
            return {};
        }
        return {std::string(scripts::opener_links())};
    }

    bool handle(std::string_view command, Invoke& call, PluginEnv& env) override {
        return run_command(k_opener_commands, command, call, env);
    }

private:
    OpenerOptions m_options;
};

}  // namespace

std::unique_ptr<Plugin> make_opener_plugin(OpenerOptions options) {
    return std::make_unique<OpenerPlugin>(options);
}

}  // namespace frelt
