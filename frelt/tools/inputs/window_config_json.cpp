#include "window_config_json.hpp"

#include <set>
#include <string_view>

#include "../../core/enum_names.hpp"

namespace frelt {
namespace {

constexpr EnumNames<Theme, 2> k_themes{{{Theme::light, "light"}, {Theme::dark, "dark"}}};

constexpr EnumNames<TitleBarStyle, 3> k_title_bar_styles{{
    {TitleBarStyle::visible, "visible"},
    {TitleBarStyle::transparent, "transparent"},
    {TitleBarStyle::overlay, "overlay"},
}};

constexpr EnumNames<BackgroundThrottling, 3> k_throttlings{{
    {BackgroundThrottling::disabled, "disabled"},
    {BackgroundThrottling::suspend, "suspend"},
    {BackgroundThrottling::throttle, "throttle"},
}};

constexpr EnumNames<ScrollBarStyle, 2> k_scroll_bar_styles{{
    {ScrollBarStyle::standard, "default"},
    {ScrollBarStyle::fluent_overlay, "fluentOverlay"},
}};

// ---- to JSON ----

Json to_json_value(const std::string& v) {
    return v;
}
Json to_json_value(bool v) {
    return v;
}
Json to_json_value(double v) {
    return v;
}
Json to_json_value(Theme v) {
    return name_of(k_themes, v);
}
Json to_json_value(TitleBarStyle v) {
    return name_of(k_title_bar_styles, v);
}
Json to_json_value(BackgroundThrottling v) {
    return name_of(k_throttlings, v);
}
Json to_json_value(ScrollBarStyle v) {
    return name_of(k_scroll_bar_styles, v);
}
Json to_json_value(const WebviewUrl& v) {
    return Json{{v.kind == WebviewUrl::Kind::app ? "app" : "external", v.value}};
}
Json to_json_value(const LogicalSize& v) {
    return Json{{"width", v.width}, {"height", v.height}};
}
Json to_json_value(const LogicalPosition& v) {
    return Json{{"x", v.x}, {"y", v.y}};
}
Json to_json_value(const Color& v) {
    return Json::array({v.red, v.green, v.blue, v.alpha});
}
Json to_json_value(const PreventOverflow& v) {
    if (const auto* flag = std::get_if<bool>(&v)) {
        return *flag;
    }
    return to_json_value(std::get<LogicalSize>(v));
}
Json to_json_value(const std::array<std::uint8_t, 16>& v) {
    return Json(v);
}
Json to_json_value(const WindowEffects& v) {
    Json json{{"effects", v.effects}};
    json["state"] = v.state ? Json(*v.state) : Json();
    json["radius"] = v.radius ? Json(*v.radius) : Json();
    json["color"] = v.color ? to_json_value(*v.color) : Json();
    return json;
}
template <class T>
Json to_json_value(const std::optional<T>& v) {
    return v ? to_json_value(*v) : Json();
}

// ---- from JSON ----

using ReadResult = Result<void>;

Error type_error(const std::string& where, std::string_view expected) {
    return Error{where + ": expected " + std::string(expected)};
}

ReadResult read_value(const Json& j, const std::string& where, std::string& out) {
    if (!j.is_string()) {
        return type_error(where, "a string");
    }
    out = j.get<std::string>();
    return {};
}

ReadResult read_value(const Json& j, const std::string& where, bool& out) {
    if (!j.is_boolean()) {
        return type_error(where, "true or false");
    }
    out = j.get<bool>();
    return {};
}

ReadResult read_value(const Json& j, const std::string& where, double& out) {
    if (!j.is_number()) {
        return type_error(where, "a number");
    }
    out = j.get<double>();
    return {};
}

template <class Enum, std::size_t N>
ReadResult read_enum(const Json& j, const std::string& where, Enum& out,
                     const EnumNames<Enum, N>& names) {
    if (j.is_string()) {
        if (auto value = value_named(names, j.get<std::string>())) {
            out = *value;
            return {};
        }
    }
    std::string expected = "one of";
    for (const auto& entry : names) {
        expected += " \"" + std::string(entry.name) + "\"";
    }
    return type_error(where, expected);
}

ReadResult read_value(const Json& j, const std::string& where, Theme& out) {
    return read_enum(j, where, out, k_themes);
}
ReadResult read_value(const Json& j, const std::string& where, TitleBarStyle& out) {
    return read_enum(j, where, out, k_title_bar_styles);
}
ReadResult read_value(const Json& j, const std::string& where, BackgroundThrottling& out) {
    return read_enum(j, where, out, k_throttlings);
}
ReadResult read_value(const Json& j, const std::string& where, ScrollBarStyle& out) {
    return read_enum(j, where, out, k_scroll_bar_styles);
}

// A plain string is an app path unless it is an absolute http(s) address;
// {"app": ...} or {"external": ...} says so explicitly.
ReadResult read_value(const Json& j, const std::string& where, WebviewUrl& out) {
    if (j.is_string()) {
        auto text = j.get<std::string>();
        bool external = text.starts_with("http://") || text.starts_with("https://");
        out = {external ? WebviewUrl::Kind::external : WebviewUrl::Kind::app, text};
        return {};
    }
    if (j.is_object() && j.size() == 1) {
        auto member = j.begin();
        const auto& key = member.key();
        if ((key == "app" || key == "external") && member->is_string()) {
            out = {key == "app" ? WebviewUrl::Kind::app : WebviewUrl::Kind::external,
                   member->get<std::string>()};
            return {};
        }
    }
    return type_error(where, "a page path or {\"app\"|\"external\": address}");
}

ReadResult read_numbers(const Json& j, const std::string& where,
                        std::initializer_list<std::pair<const char*, double*>> fields) {
    if (!j.is_object()) {
        return type_error(where, "an object");
    }
    for (const auto& [key, target] : fields) {
        if (!j.contains(key) || !j.at(key).is_number()) {
            return type_error(where + "." + key, "a number");
        }
        *target = j.at(key).get<double>();
    }
    return {};
}

ReadResult read_value(const Json& j, const std::string& where, LogicalSize& out) {
    return read_numbers(j, where, {{"width", &out.width}, {"height", &out.height}});
}
ReadResult read_value(const Json& j, const std::string& where, LogicalPosition& out) {
    return read_numbers(j, where, {{"x", &out.x}, {"y", &out.y}});
}

ReadResult read_bytes(const Json& j, const std::string& where, std::span<std::uint8_t> out) {
    if (!j.is_array() || j.size() != out.size()) {
        return type_error(where, "a list of " + std::to_string(out.size()) + " bytes");
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!j[i].is_number_unsigned() || j[i].get<std::uint64_t>() > 255) {
            return type_error(where + "[" + std::to_string(i) + "]", "a byte (0 to 255)");
        }
        out[i] = static_cast<std::uint8_t>(j[i].get<std::uint64_t>());
    }
    return {};
}

ReadResult read_value(const Json& j, const std::string& where, Color& out) {
    std::array<std::uint8_t, 4> bytes{};
    if (auto read = read_bytes(j, where, bytes); !read) {
        return read;
    }
    out = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return {};
}

ReadResult read_value(const Json& j, const std::string& where, std::array<std::uint8_t, 16>& out) {
    return read_bytes(j, where, out);
}

ReadResult read_value(const Json& j, const std::string& where, PreventOverflow& out) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return {};
    }
    LogicalSize margin;
    if (auto read = read_value(j, where, margin); !read) {
        return type_error(where, "true, false or {\"width\", \"height\"}");
    }
    out = margin;
    return {};
}

ReadResult read_value(const Json& j, const std::string& where, WindowEffects& out) {
    if (!j.is_object()) {
        return type_error(where, "an object");
    }
    for (const auto& [key, value] : j.items()) {
        auto field = where + "." + key;
        ReadResult read;
        if (key == "effects") {
            if (!value.is_array()) {
                return type_error(field, "a list of strings");
            }
            for (const auto& effect : value) {
                if (!effect.is_string()) {
                    return type_error(field, "a list of strings");
                }
                out.effects.push_back(effect.get<std::string>());
            }
        } else if (key == "state") {
            read = read_value(value, field, out.state.emplace());
        } else if (key == "radius") {
            read = read_value(value, field, out.radius.emplace());
        } else if (key == "color") {
            read = read_value(value, field, out.color.emplace());
        } else {
            return Error{field + ": unknown field"};
        }
        if (!read) {
            return read;
        }
    }
    return {};
}

template <class T>
ReadResult read_value(const Json& j, const std::string& where, std::optional<T>& out) {
    if (j.is_null()) {
        out.reset();
        return {};
    }
    return read_value(j, where, out.emplace());
}

}  // namespace

Json window_config_to_json(const WindowConfig& window) {
    Json json = Json::object();
    visit_window_fields(
        window, [&](const char* key, const auto& value) { json[key] = to_json_value(value); });
    return json;
}

Result<WindowConfig> window_config_from_json(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        return type_error(where, "an object");
    }
    WindowConfig window;
    std::set<std::string> known;
    std::optional<Error> error;
    visit_window_fields(window, [&](const char* key, auto& value) {
        known.insert(key);
        if (error || !json.contains(key)) {
            return;
        }
        if (auto read = read_value(json.at(key), where + "." + key, value); !read) {
            error = read.error();
        }
    });
    if (error) {
        return *error;
    }
    for (const auto& [key, value] : json.items()) {
        if (!known.contains(key)) {
            return Error{where + "." + key + ": unknown field"};
        }
    }
    return window;
}

std::span<const std::string_view> window_keys_without_effect() {
    static constexpr std::string_view keys[] = {
        "preventOverflow",
        "transparent",
        "visibleOnAllWorkspaces",
        "contentProtected",
        "windowClassname",
        "titleBarStyle",
        "trafficLightPosition",
        "hiddenTitle",
        "acceptFirstMouse",
        "tabbingIdentifier",
        "additionalBrowserArgs",
        "shadow",
        "windowEffects",
        "incognito",
        "parent",
        "proxyUrl",
        "zoomHotkeysEnabled",
        "browserExtensionsEnabled",
        "backgroundColor",
        "backgroundThrottling",
        "allowLinkPreview",
        "disableInputAccessoryView",
        "dataStoreIdentifier",
        "scrollBarStyle",
    };
    return keys;
}

}  // namespace frelt
