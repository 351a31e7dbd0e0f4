#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "../acl/authority.hpp"
#include "../call/invoke.hpp"
#include "../plugin.hpp"
#include "../plugin_env.hpp"

namespace frelt {

// Decodes one incoming call, checks it against the authority and hands it to
// the application's handler or the named plug-in. Answers exactly once.
// `origin` is the kind of the sender's origin, as the core decided it for the
// sender's document.
void dispatch_call(std::string_view message, CallSource source, OriginKind origin,
                   AnswerSink answer, const CommandHandler& handler,
                   std::span<const std::unique_ptr<Plugin>> plugins, PluginEnv& env);

}  // namespace frelt
