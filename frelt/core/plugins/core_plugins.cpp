#include "core_plugins.hpp"

namespace frelt {

std::vector<std::unique_ptr<Plugin>> core_plugins() {
    return {};
}

}  // namespace frelt
