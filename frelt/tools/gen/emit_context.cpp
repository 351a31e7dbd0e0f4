#include <sstream>
#include <string>

#include "code_writer.hpp"
#include "emitters.hpp"

namespace frelt::gen {
namespace {

std::string number(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    auto text = out.str();
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// C++ expressions that rebuild each kind of configuration value.
std::string cpp(const std::string& v) {
    return "std::string(" + cpp_string_literal(v) + ", " + std::to_string(v.size()) + ")";
}
std::string cpp(bool v) {
    return v ? "true" : "false";
}
std::string cpp(double v) {
    return number(v);
}
std::string cpp(Theme v) {
    return v == Theme::light ? "frelt::Theme::light" : "frelt::Theme::dark";
}
std::string cpp(TitleBarStyle v) {
    switch (v) {
        case TitleBarStyle::visible:
            return "frelt::TitleBarStyle::visible";
        case TitleBarStyle::transparent:
            return "frelt::TitleBarStyle::transparent";
        case TitleBarStyle::overlay:
            return "frelt::TitleBarStyle::overlay";
    }
    return {};
}
std::string cpp(BackgroundThrottling v) {
    switch (v) {
        case BackgroundThrottling::disabled:
            return "frelt::BackgroundThrottling::disabled";
        case BackgroundThrottling::suspend:
            return "frelt::BackgroundThrottling::suspend";
        case BackgroundThrottling::throttle:
            return "frelt::BackgroundThrottling::throttle";
    }
    return {};
}
std::string cpp(ScrollBarStyle v) {
    return v == ScrollBarStyle::standard ? "frelt::ScrollBarStyle::standard"
                                         : "frelt::ScrollBarStyle::fluent_overlay";
}
std::string cpp(const WebviewUrl& v) {
    return std::string("frelt::WebviewUrl{") +
           (v.kind == WebviewUrl::Kind::app ? "frelt::WebviewUrl::Kind::app, "
                                            : "frelt::WebviewUrl::Kind::external, ") +
           cpp(v.value) + "}";
}
std::string cpp(const LogicalSize& v) {
    return "frelt::LogicalSize{" + number(v.width) + ", " + number(v.height) + "}";
}
std::string cpp(const LogicalPosition& v) {
    return "frelt::LogicalPosition{" + number(v.x) + ", " + number(v.y) + "}";
}
std::string cpp(const Color& v) {
    return "frelt::Color{" + std::to_string(v.red) + ", " + std::to_string(v.green) + ", " +
           std::to_string(v.blue) + ", " + std::to_string(v.alpha) + "}";
}
std::string cpp(const PreventOverflow& v) {
    if (const auto* flag = std::get_if<bool>(&v)) {
        return "frelt::PreventOverflow{" + cpp(*flag) + "}";
    }
    return "frelt::PreventOverflow{" + cpp(std::get<LogicalSize>(v)) + "}";
}
std::string cpp(const std::array<std::uint8_t, 16>& v) {
    std::string out = "std::array<std::uint8_t, 16>{";
    for (auto byte : v) {
        out += std::to_string(byte) + ",";
    }
    return out + "}";
}
std::string cpp(const SemVer& v) {
    return "frelt::SemVer{" + std::to_string(v.major) + "U, " + std::to_string(v.minor) + "U, " +
           std::to_string(v.patch) + "U, " + cpp(v.pre_release) + ", " + cpp(v.build_metadata) +
           "}";
}
std::string cpp(const std::vector<std::string>& v) {
    std::string out = "std::vector<std::string>{";
    for (const auto& item : v) {
        out += cpp(item) + ", ";
    }
    return out + "}";
}
std::string cpp(const WindowEffects& v);
template <class T>
std::string cpp(const std::optional<T>& v) {
    return v ? cpp(*v) : "std::nullopt";
}
std::string cpp(const WindowEffects& v) {
    return "frelt::WindowEffects{" + cpp(v.effects) + ", " + cpp(v.state) + ", " + cpp(v.radius) +
           ", " + cpp(v.color) + "}";
}

// Window keys are the members' names in lower camel case.
std::string member_name(std::string_view key) {
    std::string name;
    for (char c : key) {
        if (c >= 'A' && c <= 'Z') {
            name += '_';
            name += static_cast<char>(c - 'A' + 'a');
        } else {
            name += c;
        }
    }
    return name;
}

void emit_window(std::ostringstream& out, const WindowConfig& window) {
    out << "    {\n        frelt::WindowConfig w;\n";
    visit_window_fields(window, [&](const char* key, const auto& value) {
        out << "        w." << member_name(key) << " = " << cpp(value) << ";\n";
    });
    out << "        config.app.windows.push_back(std::move(w));\n    }\n";
}

}  // namespace

std::string emit_context(const AppDescription& app, std::size_t /*global_script_count*/) {
    const auto& config = app.config;
    std::ostringstream out;
    out << generated_banner << R"(#include "generated.hpp"

namespace app_generated {

frelt::Context generate_context() {
    frelt::Context context;
    auto& config = context.config;
)";
    out << "    config.schema = " << cpp(config.schema) << ";\n";
    out << "    config.product_name = " << cpp(config.product_name) << ";\n";
    out << "    config.main_binary_name = " << cpp(config.main_binary_name) << ";\n";
    out << "    config.version = " << cpp(config.version) << ";\n";
    out << "    config.identifier = " << cpp(config.identifier) << ";\n";
    for (const auto& window : config.app.windows) {
        emit_window(out, window);
    }
    const auto& security = config.app.security;
    out << "    config.app.global_api = " << cpp(config.app.global_api) << ";\n";
    out << "    config.app.tray_icon = " << cpp(config.app.tray_icon) << ";\n";
    out << "    config.app.security.csp = " << cpp(security.csp) << ";\n";
    out << "    config.app.security.dev_csp = " << cpp(security.dev_csp) << ";\n";
    out << "    config.app.security.freeze_prototype = " << cpp(security.freeze_prototype) << ";\n";
    out << "    config.app.security.disable_csp_modification = "
        << cpp(security.disable_csp_modification) << ";\n";
    out << "    config.app.security.asset_protocol.enabled = "
        << cpp(security.asset_protocol.enabled) << ";\n";
    out << "    config.app.security.asset_protocol.scope = " << cpp(security.asset_protocol.scope)
        << ";\n";
    out << "    config.app.security.pattern = frelt::BridgePattern::brownfield;\n";
    out << "    config.app.security.capabilities = " << cpp(security.capabilities) << ";\n";
    for (const auto& [name, value] : security.headers) {
        out << "    config.app.security.headers.emplace_back(" << cpp(name) << ", " << cpp(value)
            << ");\n";
    }
    const auto& build = config.build;
    out << "    config.build.frontend_dir = " << cpp(build.frontend_dir) << ";\n";
    out << "    config.build.dev_url = " << cpp(build.dev_url) << ";\n";
    out << "    config.build.before_dev_command = " << cpp(build.before_dev_command) << ";\n";
    out << "    config.build.before_build_command = " << cpp(build.before_build_command) << ";\n";
    out << "    config.build.before_bundle_command = " << cpp(build.before_bundle_command) << ";\n";
    out << "    config.build.runner = " << cpp(build.runner) << ";\n";
    out << "    config.build.features = " << cpp(build.features) << ";\n";
    out << "    config.build.additional_watch_folders = " << cpp(build.additional_watch_folders)
        << ";\n";
    out << "    config.build.remove_unused_commands = " << cpp(build.remove_unused_commands)
        << ";\n";
    out << "    config.packaging.icons = " << cpp(config.packaging.icons) << ";\n";
    for (const auto& [name, settings] : config.plugins) {
        out << "    config.plugins.emplace(" << cpp(name) << ", frelt::Json::parse("
            << cpp_string_literal(settings.dump()) << "));\n";
    }
    const auto& package = app.package;
    out << "    context.package.name = " << cpp(package.name) << ";\n";
    // Parsed when the configuration was read: a version that does not parse
    // never gets this far.
    out << "    context.package.version = " << cpp(package.version) << ";\n";
    out << "    context.package.authors = " << cpp(package.authors) << ";\n";
    out << "    context.package.description = " << cpp(package.description) << ";\n";
    out << "    context.package.package_name = " << cpp(package.package_name) << ";\n";
    out << R"(    context.default_window_icon = default_window_icon();
    context.assets = asset_table();
    auto scripts = global_scripts();
    context.global_scripts.assign(scripts.begin(), scripts.end());
    context.authority = authority();
    return context;
}

}  // namespace app_generated
)";
    return out.str();
}

}  // namespace frelt::gen
