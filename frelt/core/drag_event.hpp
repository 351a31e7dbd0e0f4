#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json.hpp"
#include "runtime.hpp"

namespace frelt {

// One step of files dragged onto a web view, as a backend reports it.
struct DragEvent {
    enum class Kind { enter, over, drop, leave };
    Kind kind = Kind::enter;
    // The dragged files as UTF-8 paths (enter and drop only).
    std::vector<std::string> paths;
    // The pointer in physical pixels of the web view (all but leave).
    PhysicalPosition position;
};

// The shell event a drag step raises ("frelt://drag-enter", ...) and its payload.
std::string_view drag_event_name(DragEvent::Kind kind);
Json drag_event_payload(const DragEvent& drag);

}  // namespace frelt
