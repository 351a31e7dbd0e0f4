#include "emitter.hpp"

#include "../app.hpp"

namespace frelt {

bool Emitter::emit(std::string_view event, const Json& payload,
                   std::string_view window_label) const {
    if (m_link == nullptr || m_link->app == nullptr) {
        return false;
    }
    m_link->app->emit(event, payload, window_label);
    return true;
}

}  // namespace frelt
