#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime.hpp"

namespace frelt {

// The windows a backend owns, in creation order. A destroyed window is
// reported from inside its own platform callback, so it cannot be freed
// there: it waits among the closed ones until the backend's next turn calls
// release_closed().
template <class Window>
class WindowList {
public:
    Window& add(std::unique_ptr<Window> window) {
        m_open.push_back(std::move(window));
        return *m_open.back();
    }

    // Moves `window` from the open to the closed ones and gives its label, or
    // nothing when it was not open (already reported, or never added).
    std::optional<std::string> close(const Window& window) {
        auto found = std::find_if(m_open.begin(), m_open.end(),
                                  [&](const auto& owned) { return owned.get() == &window; });
        if (found == m_open.end()) {
            return std::nullopt;
        }
        std::string label(window.label());
        m_closed.push_back(std::move(*found));
        m_open.erase(found);
        return label;
    }

    void release_closed() { m_closed.clear(); }

    // Releases every window, the closed ones first.
    void clear() {
        m_closed.clear();
        m_open.clear();
    }

    std::vector<RuntimeWindow*> views() const {
        std::vector<RuntimeWindow*> windows;
        windows.reserve(m_open.size());
        for (const auto& window : m_open) {
            windows.push_back(window.get());
        }
        return windows;
    }

private:
    std::vector<std::unique_ptr<Window>> m_open;
    std::vector<std::unique_ptr<Window>> m_closed;
};

}  // namespace frelt
