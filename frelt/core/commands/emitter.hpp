#pragma once

#include <memory>
#include <string_view>

#include "../json.hpp"

namespace frelt {

class App;

// Raises events of the shell's event system from the application's own code,
// for the page's listeners (`event.listen`). Handed out by the builder before
// the application exists and kept by the application's commands; it reaches
// the application while Builder::run() runs and is silent before and after.
// Used from the event loop's thread (a command, a later answer).
class Emitter {
public:
    // To every window's listeners when `window_label` is empty. Returns
    // whether the application was there to raise it.
    bool emit(std::string_view event, const Json& payload,
              std::string_view window_label = {}) const;

private:
    friend class Builder;
    struct Link {
        App* app = nullptr;
    };
    explicit Emitter(std::shared_ptr<Link> link) : m_link(std::move(link)) {}

    std::shared_ptr<Link> m_link;
};

}  // namespace frelt
