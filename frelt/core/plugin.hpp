#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "call/invoke.hpp"

namespace frelt {

class PluginEnv;

// A plug-in adds page scripts and answers the commands named
// "plugin:<name>|<command>". It is asked only after the access check admitted
// the call.
class Plugin {
public:
    virtual ~Plugin() = default;
    virtual std::string_view name() const = 0;
    // Scripts injected into every frame of every web view, before the page's own.
    virtual std::vector<std::string> init_scripts() const { return {}; }
    // Returns false, leaving the call untouched, when `command` is not one of its own.
    virtual bool handle(std::string_view command, Invoke& call, PluginEnv& env) = 0;
};

}  // namespace frelt
