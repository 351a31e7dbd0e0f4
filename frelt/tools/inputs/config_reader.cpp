#include "config_reader.hpp"

#include <optional>
#include <set>

#include "text_file.hpp"
#include "window_config_json.hpp"

namespace frelt {
namespace {

// Walks one JSON object, remembering which keys were read so that anything
// left over is reported as an unknown field.
class ObjectReader {
public:
    ObjectReader(const Json& json, std::string where) : m_json(json), m_where(std::move(where)) {
        if (!m_json.is_object()) {
            fail(m_where, "expected an object");
        }
    }

    std::string path(const std::string& key) const {
        return m_where.empty() ? key : m_where + "." + key;
    }

    const Json* get(const std::string& key, bool required) {
        m_seen.insert(key);
        if (m_error || !m_json.is_object()) {
            return nullptr;
        }
        if (!m_json.contains(key)) {
            if (required) {
                fail(path(key), "missing required field");
            }
            return nullptr;
        }
        return &m_json.at(key);
    }

    void string(const std::string& key, std::string& out, bool required = false) {
        if (const auto* value = get(key, required)) {
            if (!value->is_string()) {
                fail(path(key), "expected a string");
                return;
            }
            out = value->get<std::string>();
        }
    }

    void optional_string(const std::string& key, std::optional<std::string>& out) {
        if (const auto* value = get(key, false); value && !value->is_null()) {
            std::string text;
            string(key, text);
            out = text;
        }
    }

    void boolean(const std::string& key, bool& out) {
        if (const auto* value = get(key, false)) {
            if (!value->is_boolean()) {
                fail(path(key), "expected true or false");
                return;
            }
            out = value->get<bool>();
        }
    }

    void strings(const std::string& key, std::vector<std::string>& out) {
        if (const auto* value = get(key, false)) {
            if (!value->is_array()) {
                fail(path(key), "expected a list of strings");
                return;
            }
            for (const auto& item : *value) {
                if (!item.is_string()) {
                    fail(path(key), "expected a list of strings");
                    return;
                }
                out.push_back(item.get<std::string>());
            }
        }
    }

    void fail(const std::string& where, const std::string& message) {
        if (!m_error) {
            m_error = Error{where + ": " + message};
        }
    }
    void fail(Error error) {
        if (!m_error) {
            m_error = std::move(error);
        }
    }

    // The first problem met, or an unknown field.
    std::optional<Error> finish() {
        if (!m_error && m_json.is_object()) {
            for (const auto& [key, value] : m_json.items()) {
                if (!m_seen.contains(key)) {
                    fail(path(key), "unknown field");
                    break;
                }
            }
        }
        return m_error;
    }

private:
    const Json& m_json;
    std::string m_where;
    std::set<std::string> m_seen;
    std::optional<Error> m_error;
};

// Two or more dot-separated labels of letters, digits and '-'.
bool valid_identifier(std::string_view id) {
    int labels = 0;
    std::size_t start = 0;
    while (start <= id.size()) {
        auto end = std::min(id.find('.', start), id.size());
        auto label = id.substr(start, end - start);
        if (label.empty() || label.front() == '-' || label.back() == '-') {
            return false;
        }
        for (char c : label) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
                return false;
            }
        }
        ++labels;
        start = end + 1;
    }
    return labels >= 2;
}

void read_security(ObjectReader& parent, SecurityConfig& security) {
    const auto* json = parent.get("security", false);
    if (json == nullptr) {
        return;
    }
    ObjectReader reader(*json, parent.path("security"));
    reader.optional_string("csp", security.csp);
    reader.optional_string("devCsp", security.dev_csp);
    reader.boolean("freezePrototype", security.freeze_prototype);
    reader.boolean("dangerousDisableAssetCspModification", security.disable_csp_modification);
    if (const auto* protocol = reader.get("assetProtocol", false)) {
        ObjectReader protocol_reader(*protocol, reader.path("assetProtocol"));
        protocol_reader.boolean("enabled", security.asset_protocol.enabled);
        protocol_reader.strings("scope", security.asset_protocol.scope);
        if (auto error = protocol_reader.finish()) {
            reader.fail(*error);
        }
    }
    // Pages always talk to the host directly. Accepting "isolation" would
    // promise a frame between the two that nothing builds.
    std::string pattern = "brownfield";
    reader.string("pattern", pattern);
    if (pattern == "isolation") {
        reader.fail(reader.path("pattern"),
                    "\"isolation\" is not supported: the shell has no isolation frame");
    } else if (pattern != "brownfield") {
        reader.fail(reader.path("pattern"), "expected \"brownfield\"");
    }
    reader.strings("capabilities", security.capabilities);
    if (const auto* headers = reader.get("headers", false)) {
        if (!headers->is_object()) {
            reader.fail(reader.path("headers"), "expected an object of header names and values");
        } else {
            for (const auto& [name, value] : headers->items()) {
                if (!value.is_string()) {
                    reader.fail(reader.path("headers") + "." + name, "expected a string");
                    break;
                }
                security.headers.emplace_back(name, value.get<std::string>());
            }
        }
    }
    if (auto error = reader.finish()) {
        parent.fail(*error);
    }
}

void read_app(ObjectReader& parent, AppConfig& app) {
    const auto* json = parent.get("app", true);
    if (json == nullptr) {
        return;
    }
    ObjectReader reader(*json, "app");
    reader.boolean("globalApi", app.global_api);
    reader.boolean("trayIcon", app.tray_icon);
    if (const auto* windows = reader.get("windows", false)) {
        if (!windows->is_array()) {
            reader.fail("app.windows", "expected a list of window records");
        } else {
            for (std::size_t i = 0; i < windows->size(); ++i) {
                auto window = window_config_from_json((*windows)[i],
                                                      "app.windows[" + std::to_string(i) + "]");
                if (!window) {
                    reader.fail(window.error());
                    break;
                }
                app.windows.push_back(std::move(*window));
            }
        }
    }
    read_security(reader, app.security);
    if (auto error = reader.finish()) {
        parent.fail(*error);
    }
}

void read_section(ObjectReader& parent, const std::string& key, bool required, auto&& read) {
    const auto* json = parent.get(key, required);
    if (json == nullptr) {
        return;
    }
    ObjectReader reader(*json, key);
    read(reader);
    if (auto error = reader.finish()) {
        parent.fail(*error);
    }
}

}  // namespace

Result<AppDescription> read_config(const std::filesystem::path& path) {
    FRELT_TRY(auto text, read_file(path));
    auto json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return Error{path.string() + ": not valid JSON"};
    }
    AppDescription app;
    auto& config = app.config;
    ObjectReader reader(json, "");
    reader.optional_string("$schema", config.schema);
    reader.string("productName", config.product_name, true);
    reader.optional_string("mainBinaryName", config.main_binary_name);
    reader.string("version", config.version, true);
    reader.string("identifier", config.identifier, true);
    read_section(reader, "package", false, [&](ObjectReader& r) {
        r.string("authors", app.package.authors);
        r.string("description", app.package.description);
    });
    read_app(reader, config.app);
    read_section(reader, "build", true, [&](ObjectReader& r) {
        auto& build = config.build;
        r.string("frontend", build.frontend_dir, true);
        r.optional_string("devUrl", build.dev_url);
        r.optional_string("beforeDevCommand", build.before_dev_command);
        r.optional_string("beforeBuildCommand", build.before_build_command);
        r.optional_string("beforeBundleCommand", build.before_bundle_command);
        r.optional_string("runner", build.runner);
        if (const auto* features = r.get("features", false); features && !features->is_null()) {
            r.strings("features", build.features.emplace());
        }
        r.strings("additionalWatchFolders", build.additional_watch_folders);
        r.boolean("removeUnusedCommands", build.remove_unused_commands);
    });
    read_section(reader, "packaging", false,
                 [&](ObjectReader& r) { r.strings("icons", config.packaging.icons); });
    if (const auto* plugins = reader.get("plugins", false)) {
        if (!plugins->is_object()) {
            reader.fail("plugins", "expected an object of plug-in settings");
        } else {
            for (const auto& [name, settings] : plugins->items()) {
                config.plugins.emplace(name, settings);
            }
        }
    }
    if (auto error = reader.finish()) {
        return Error{path.string() + ": " + error->message};
    }
    auto version = parse_semver(config.version);
    if (!version) {
        return Error{path.string() + ": version: " + version.error().message};
    }
    if (!valid_identifier(config.identifier)) {
        return Error{path.string() +
                     ": identifier: expected a reverse-domain name such as org.example.app"};
    }
    app.package.name = config.product_name;
    app.package.version = *version;
    app.package.package_name = config.main_binary_name.value_or(config.product_name);
    return app;
}

}  // namespace frelt
