#include "drag_event.hpp"

#include "window_json.hpp"

namespace frelt {

std::string_view drag_event_name(DragEvent::Kind kind) {
    switch (kind) {
        case DragEvent::Kind::enter:
            return "frelt://drag-enter";
        case DragEvent::Kind::over:
            return "frelt://drag-over";
        case DragEvent::Kind::drop:
            return "frelt://drag-drop";
        case DragEvent::Kind::leave:
            return "frelt://drag-leave";
    }
    return {};
}

Json drag_event_payload(const DragEvent& drag) {
    switch (drag.kind) {
        case DragEvent::Kind::enter:
        case DragEvent::Kind::drop:
            return Json{{"paths", drag.paths}, {"position", to_json(drag.position)}};
        case DragEvent::Kind::over:
            return Json{{"position", to_json(drag.position)}};
        case DragEvent::Kind::leave:
            break;
    }
    return Json::object();
}

}  // namespace frelt
