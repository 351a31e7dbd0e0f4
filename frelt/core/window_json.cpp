#include "window_json.hpp"

namespace frelt {

Json to_json(const PhysicalSize& size) {
    return Json{{"width", size.width}, {"height", size.height}};
}

Json to_json(const PhysicalPosition& position) {
    return Json{{"x", position.x}, {"y", position.y}};
}

Json to_json(const Monitor& monitor) {
    return Json{{"name", monitor.name ? Json(*monitor.name) : Json(nullptr)},
                {"size", to_json(monitor.size)},
                {"position", to_json(monitor.position)},
                {"workArea",
                 {{"position", to_json(monitor.work_area_position)},
                  {"size", to_json(monitor.work_area_size)}}},
                {"scaleFactor", monitor.scale_factor}};
}

Json to_json(const std::optional<Monitor>& monitor) {
    return monitor ? to_json(*monitor) : Json(nullptr);
}

RuntimeWindow* find_window(Runtime& runtime, std::string_view label) {
    for (auto* window : runtime.windows()) {
        if (window->label() == label) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace frelt
