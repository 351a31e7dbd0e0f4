#pragma once

#include <memory>

#include "../plugin.hpp"

namespace frelt {

struct OpenerOptions {
    // Opens http(s), mailto and tel links that would leave the page in the
    // system's default handler instead.
    bool open_js_links = false;
};

std::unique_ptr<Plugin> make_opener_plugin(OpenerOptions options);

}  // namespace frelt
