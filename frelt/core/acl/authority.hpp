#pragma once

// Placeholder until the access-control authority lands: an authority that
// knows no command. Replaced by the resolved tables of the capability.

namespace frelt {

class Authority {
public:
    Authority() = default;
};

}  // namespace frelt
