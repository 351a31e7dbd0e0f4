#include "dispatch.hpp"

#include <exception>
#include <utility>

#include "../host.hpp"
#include "wire.hpp"

namespace frelt {
namespace {

void reject_not_found(Invoke& call) {
    if (!call.responder.answered()) {
        call.responder.reject("Command " + call.command + " not found");
    }
}

// "plugin:NAME|COMMAND" -> the plug-in that answers it, given the command part.
Plugin* find_plugin(std::string_view command, std::span<const std::unique_ptr<Plugin>> plugins,
                    std::string_view& local_name) {
    auto rest = command.substr(k_plugin_prefix.size());
    auto bar = rest.find('|');
    if (bar == std::string_view::npos) {
        return nullptr;
    }
    auto name = rest.substr(0, bar);
    local_name = rest.substr(bar + 1);
    for (const auto& plugin : plugins) {
        if (plugin->name() == name) {
            return plugin.get();
        }
    }
    return nullptr;
}

std::string not_allowed(std::string_view command) {
    return "Command " + std::string(command) + " not allowed by ACL";
}

void route(Invoke& call, OriginKind origin, const CommandHandler& handler,
           std::span<const std::unique_ptr<Plugin>> plugins, PluginEnv& env) {
    auto decision = env.context().authority.check(call.command, call.source, origin);
    switch (decision.verdict) {
        case AccessVerdict::application:
            if (!(handler && handler(call))) {
                reject_not_found(call);
            }
            return;
        case AccessVerdict::refused:
            call.responder.reject(not_allowed(call.command));
            return;
        case AccessVerdict::channel:
            // No answer is ever handed out in pieces, so there is never a
            // channel to fetch from.
            reject_not_found(call);
            return;
        case AccessVerdict::admitted:
            break;
    }
    call.admitted_by = std::move(decision.entries);
    std::string_view local_name;
    auto* plugin = find_plugin(call.command, plugins, local_name);
    // The plug-in may keep the call's responder; the command text stays valid
    // because it is copied before the call is handed over.
    std::string command(local_name);
    if (plugin == nullptr || !plugin->handle(command, call, env)) {
        reject_not_found(call);
    }
}

}  // namespace

void dispatch_call(std::string_view message, CallSource source, OriginKind origin,
                   AnswerSink answer, const CommandHandler& handler,
                   std::span<const std::unique_ptr<Plugin>> plugins, PluginEnv& env) {
    // Nothing escapes from here: an exception from a handler becomes the call's
    // error unless the handler already answered.
    try {
        // A call its sender may not make is refused on its name alone, before
        // its arguments are read. (A name given twice is judged by its first
        // here; whatever is admitted is checked again on the decoded call.)
        if (auto name = read_command_name(message)) {
            auto early = env.context().authority.check(*name, source, origin);
            if (early.verdict == AccessVerdict::refused) {
                if (answer) {
                    answer({InvokeAnswer::Kind::error, not_allowed(*name)});
                }
                return;
            }
        }
        Result<WireCall> decoded = Error{"invalid command call: the message could not be read"};
        try {
            decoded = decode_call(message);
        } catch (...) {
            // Keep the error above: the call is still answered.
        }
        if (!decoded) {
            if (answer) {
                answer({InvokeAnswer::Kind::error, decoded.error().message});
            }
            return;
        }
        auto command = decoded->command;
        Invoke call{std::move(decoded->command),
                    std::move(decoded->payload),
                    std::move(source),
                    InvokeResponder(command, std::move(answer)),
                    {}};
        try {
            route(call, origin, handler, plugins, env);
        } catch (const std::exception& e) {
            if (!call.responder.answered()) {
                call.responder.reject("command " + command + " failed: " + e.what());
            }
        } catch (...) {
            if (!call.responder.answered()) {
                call.responder.reject("command " + command + " failed");
            }
        }
    } catch (...) {
        // Only the backend's own answer sink can get here; the call has had
        // its one answer attempt.
    }
}

}  // namespace frelt
