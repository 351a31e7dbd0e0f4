// Feeds arbitrary calls (message text, or a command name with JSON or byte
// arguments, from an arbitrary sender) through decoding, the access check and
// every plug-in, and checks that each call gets exactly one answer.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "frelt/core/app.hpp"
#include "frelt/core/base64.hpp"
#include "frelt/core/plugins/command_names.hpp"
#include "frelt/core/plugins/core_plugins.hpp"
#include "frelt/core/plugins/opener.hpp"
#include "generated.hpp"
#include "lib/commands.hpp"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class FuzzWindow final : public frelt::RuntimeWindow {
public:
    explicit FuzzWindow(std::string label) : m_label(std::move(label)) {}
    std::string_view label() const override { return m_label; }
    frelt::WindowState state() const override { return m_state; }
    std::optional<frelt::Monitor> current_monitor() const override { return frelt::Monitor{}; }
    void toggle_maximize() override { m_state.maximized = !m_state.maximized; }
    void eval_script(std::string_view script) override { check(!script.empty()); }

private:
    std::string m_label;
    frelt::WindowState m_state;
};

// Nothing reaches the desktop; launches fail the way a headless run does.
class FuzzRuntime final : public frelt::Runtime {
public:
    frelt::Result<int> run(frelt::Host&) override { return 0; }
    void exit(int) override {}
    frelt::Result<void> create_window(const frelt::WindowConfig&, std::string_view) override {
        return {};
    }
    std::vector<frelt::RuntimeWindow*> windows() override { return {&m_main, &m_other}; }
    std::vector<frelt::Monitor> monitors() const override { return {frelt::Monitor{}}; }
    std::optional<frelt::Monitor> primary_monitor() const override { return frelt::Monitor{}; }
    frelt::PhysicalPosition cursor_position() const override { return {}; }
    std::optional<std::filesystem::path> base_directory(frelt::BaseDirectory kind) const override {
        if (kind == frelt::BaseDirectory::home) {
            return std::filesystem::path("/home/fuzz");
        }
        return std::nullopt;
    }
    frelt::Result<void> open_url(std::string_view, std::optional<std::string_view>) override {
        return frelt::Error{"no desktop"};
    }
    frelt::Result<void> open_path(const std::filesystem::path&,
                                  std::optional<std::string_view>) override {
        return frelt::Error{"no desktop"};
    }
    void reveal_items(std::span<const std::filesystem::path>, RevealDone done) override {
        done(frelt::Error{"no desktop"});
    }

private:
    FuzzWindow m_main{"main"};
    FuzzWindow m_other{"other"};
};

const frelt::Context& base_context() {
    static const frelt::Context context = app_generated::generate_context();
    return context;
}

// Every command name of the shell, so structured inputs reach the plug-ins.
const std::vector<std::string>& known_commands() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{"greet", "plugin:__FRELT_CHANNEL__|fetch"};
        for (const auto& plugin : frelt::k_shell_commands) {
            for (const auto& command : plugin.commands) {
                out.push_back("plugin:" + std::string(plugin.plugin) + "|" +
                              std::string(command.name));
            }
        }
        return out;
    }();
    return names;
}

std::string sender_url(FuzzedDataProvider& data) {
    constexpr std::array<const char*, 5> urls{"http://main.localhost/", "https://main.localhost/a",
                                              "https://evil.example/", "",
                                              "http://main.localhost:1/"};
    auto pick = data.ConsumeIntegralInRange<std::size_t>(0, urls.size());
    return pick < urls.size() ? std::string(urls[pick]) : data.ConsumeRandomLengthString(64);
}

std::string label(FuzzedDataProvider& data) {
    constexpr std::array<const char*, 3> labels{"main", "other", ""};
    auto pick = data.ConsumeIntegralInRange<std::size_t>(0, labels.size());
    return pick < labels.size() ? std::string(labels[pick]) : data.ConsumeRandomLengthString(16);
}

std::string message(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 2)) {
        case 0:  // raw wire text
            return data.ConsumeRemainingBytesAsString();
        case 1: {  // a known command with JSON arguments (or arbitrary text in their place)
            const auto& names = known_commands();
            auto name = names[data.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
            auto args_text = data.ConsumeRemainingBytesAsString();
            auto args = frelt::Json::parse(args_text, nullptr, false);
            frelt::Json wire{{"cmd", name}};
            wire["args"] = args.is_discarded() ? frelt::Json(args_text) : args;
            return wire.dump(-1, ' ', false, frelt::Json::error_handler_t::replace);
        }
        default: {  // a known or made-up command with raw bytes
            const auto& names = known_commands();
            auto pick = data.ConsumeIntegralInRange<std::size_t>(0, names.size());
            auto name = pick < names.size() ? names[pick] : data.ConsumeRandomLengthString(40);
            auto bytes = data.ConsumeRemainingBytes<std::uint8_t>();
            return frelt::Json{{"cmd", name}, {"bytes", frelt::base64_encode(bytes)}}.dump(
                -1, ' ', false, frelt::Json::error_handler_t::replace);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    frelt::CallSource source;
    source.url = sender_url(data);
    source.window_label = label(data);
    source.webview_label = label(data);
    auto text = message(data);

    FuzzRuntime runtime;
    auto plugins = frelt::core_plugins();
    plugins.push_back(frelt::make_opener_plugin({.open_js_links = true}));
    frelt::App app(base_context(), std::move(plugins), vorle::handle_command, runtime);
    int answers = 0;
    app.invoke(text, source, [&](frelt::InvokeAnswer answer) {
        ++answers;
        if (answer.kind == frelt::InvokeAnswer::Kind::reply) {
            // A reply is always JSON text the page can parse.
            check(!frelt::Json::parse(answer.payload, nullptr, false).is_discarded());
        }
    });
    check(answers == 1);
    return 0;
}
