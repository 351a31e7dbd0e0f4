#pragma once

// A scripted runtime and an assembled application for tests of the command
// bridge: the generated context, the shell's plug-ins, the opener and greet.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frelt/core/app.hpp"
#include "frelt/core/plugins/core_plugins.hpp"
#include "frelt/core/plugins/opener.hpp"
#include "frelt/core/runtime.hpp"
#include "generated.hpp"
#include "lib/commands.hpp"

namespace bridge_test {

class FakeWindow final : public frelt::RuntimeWindow {
public:
    explicit FakeWindow(std::string label) : m_label(std::move(label)) {
        current.title = m_label + " title";
        current.inner_size = {800, 600};
        current.outer_size = {810, 640};
        current.inner_position = {5, 30};
        current.outer_position = {0, 0};
        current.webview_size = {800, 600};
    }
    std::string_view label() const override { return m_label; }
    frelt::WindowState state() const override { return current; }
    std::optional<frelt::Monitor> current_monitor() const override { return std::nullopt; }
    void toggle_maximize() override { current.maximized = !current.maximized; }
    void eval_script(std::string_view script) override { scripts.emplace_back(script); }

    frelt::WindowState current;
    std::vector<std::string> scripts;

private:
    std::string m_label;
};

// Records what would have gone to the desktop.
class FakeRuntime final : public frelt::Runtime {
public:
    FakeRuntime() { add_window("main"); }

    FakeWindow& add_window(std::string label) {
        m_windows.push_back(std::make_unique<FakeWindow>(std::move(label)));
        return *m_windows.back();
    }
    // The window every runtime starts with, labelled "main".
    FakeWindow& main_window() { return *m_windows.front(); }

    frelt::Result<int> run(frelt::Host&) override { return 0; }
    void exit(int) override {}
    frelt::Result<void> create_window(const frelt::WindowConfig&, std::string_view) override {
        return {};
    }
    std::optional<std::string> served_origin() const override { return app_origin; }
    std::vector<frelt::RuntimeWindow*> windows() override {
        std::vector<frelt::RuntimeWindow*> out;
        for (auto& window : m_windows) {
            out.push_back(window.get());
        }
        return out;
    }
    std::vector<frelt::Monitor> monitors() const override { return monitor_list; }
    std::optional<frelt::Monitor> primary_monitor() const override {
        return monitor_list.empty() ? std::nullopt : std::optional(monitor_list.front());
    }
    frelt::PhysicalPosition cursor_position() const override { return {7, 9}; }
    std::optional<std::filesystem::path> base_directory(frelt::BaseDirectory kind) const override {
        switch (kind) {
            case frelt::BaseDirectory::home:
                return std::filesystem::path("/home/ann");
            case frelt::BaseDirectory::config:
                return std::filesystem::path("/home/ann/.config");
            case frelt::BaseDirectory::local_data:
                return std::filesystem::path("/home/ann/.local/share");
            default:
                return std::nullopt;  // no data folder, to show a missing one
        }
    }
    frelt::Result<void> open_url(std::string_view url,
                                 std::optional<std::string_view> with) override {
        opened_urls.emplace_back(url);
        opened_with.emplace_back(with ? std::optional<std::string>(*with) : std::nullopt);
        return launch_result;
    }
    frelt::Result<void> open_path(const std::filesystem::path& path,
                                  std::optional<std::string_view>) override {
        opened_paths.push_back(path);
        return launch_result;
    }
    void reveal_items(std::span<const std::filesystem::path> paths, RevealDone done) override {
        revealed.emplace_back(paths.begin(), paths.end());
        if (hold_reveals) {
            held_reveals.push_back(std::move(done));
        } else {
            done(launch_result);
        }
    }

    std::string app_origin = "http://main.localhost";
    std::vector<frelt::Monitor> monitor_list;
    std::vector<std::string> opened_urls;
    std::vector<std::optional<std::string>> opened_with;
    std::vector<std::filesystem::path> opened_paths;
    std::vector<std::vector<std::filesystem::path>> revealed;
    frelt::Result<void> launch_result;
    // Reveals answered only when the test calls what is held, as a desktop
    // that takes its time.
    bool hold_reveals = false;
    std::vector<RevealDone> held_reveals;

private:
    std::vector<std::unique_ptr<FakeWindow>> m_windows;
};

// What one call was answered with, and how often.
struct Answers {
    std::vector<frelt::InvokeAnswer> answers;

    bool replied() const {
        return answers.size() == 1 && answers[0].kind == frelt::InvokeAnswer::Kind::reply;
    }
    // The one reply as JSON (discarded when there is none).
    frelt::Json reply() const {
        return replied() ? frelt::Json::parse(answers[0].payload)
                         : frelt::Json(frelt::Json::value_t::discarded);
    }
    // The one reply of raw bytes (nothing when the call was answered otherwise).
    std::optional<std::vector<std::uint8_t>> bytes() const {
        if (answers.size() != 1 || answers[0].kind != frelt::InvokeAnswer::Kind::bytes) {
            return std::nullopt;
        }
        return std::vector<std::uint8_t>(answers[0].payload.begin(), answers[0].payload.end());
    }
    // The one error text ("" when there is none).
    std::string error() const {
        return answers.size() == 1 && answers[0].kind == frelt::InvokeAnswer::Kind::error
                   ? answers[0].payload
                   : std::string();
    }
};

// A plug-in command's name as a page calls it.
inline std::string full_name(std::string_view plugin, std::string_view command) {
    return "plugin:" + std::string(plugin) + "|" + std::string(command);
}

inline frelt::CallSource main_page() {
    return {"http://main.localhost/", "main", "main"};
}

// The application as vorle assembles it, on a fake runtime.
class TestApp {
public:
    explicit TestApp(frelt::Context context = app_generated::generate_context())
        : app(std::move(context), plugins(), vorle::handle_command, runtime) {}

    // A call from the document its web view shows now, unless the source
    // names another.
    Answers send(std::string_view message, frelt::CallSource source = main_page()) {
        if (auto shown = documents.find(source.webview_label);
            source.document == 0 && shown != documents.end()) {
            source.document = shown->second;
        }
        Answers out;
        app.invoke(message, std::move(source), [&out](frelt::InvokeAnswer answer) {
            out.answers.push_back(std::move(answer));
        });
        return out;
    }

    Answers call(std::string_view command, const frelt::Json& args,
                 frelt::CallSource source = main_page()) {
        return send(frelt::Json{{"cmd", command}, {"args", args}}.dump(), std::move(source));
    }

    static std::vector<std::unique_ptr<frelt::Plugin>> plugins() {
        auto list = frelt::core_plugins();
        list.push_back(frelt::make_opener_plugin({.open_js_links = true}));
        return list;
    }

    // A new document in the web view, as its backend reports one.
    frelt::DocumentToken page_load(const std::string& webview_label,
                                   std::string_view url = "http://main.localhost/") {
        return documents[webview_label] = app.on_page_load(webview_label, url);
    }

    FakeRuntime runtime;
    frelt::App app;
    std::map<std::string, frelt::DocumentToken> documents;
};

}  // namespace bridge_test
