#pragma once

#include <span>
#include <string_view>

#include "../bridge/args.hpp"
#include "../call/invoke.hpp"
#include "../json.hpp"
#include "../plugin_env.hpp"
#include "../result.hpp"
#include "command_names.hpp"

namespace frelt {

// One command of a plug-in: reads its arguments, does its work and returns the
// reply or the error text.
struct CommandContext {
    std::string_view command;
    Invoke& call;
    PluginEnv& env;
    CommandArgs args;
};

using CommandFunction = Result<Json> (*)(CommandContext&);
// A command whose work finishes later (a desktop service that answers in its
// own time): it takes the call's responder, which answers exactly once.
using LaterCommandFunction = void (*)(CommandContext&, InvokeResponder);

// One of the two functions is set.
struct PluginCommand {
    std::string_view name;
    CommandFunction run = nullptr;
    LaterCommandFunction run_later = nullptr;
};

// Runs the command of that name and answers the call with its outcome (or
// hands a later command the call's responder); false, and the call untouched,
// when the table has no such command.
bool run_command(std::span<const PluginCommand> table, std::string_view command, Invoke& call,
                 PluginEnv& env);

// The argument error of the command being run (argument_error).
inline Error arg_error(const CommandContext& c, std::string_view key, std::string_view problem) {
    return argument_error(c.command, key, problem);
}

// Shorthands for a command's outcome.
inline Result<Json> reply(Json value) {
    return value;
}
inline Result<Json> failure(std::string message) {
    return Error{std::move(message)};
}

}  // namespace frelt
