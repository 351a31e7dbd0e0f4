// A second application on the shell, for end-to-end tests: vorle's command
// table plus a few commands that let a test page see how calls travel.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "commands.hpp"
#include "frelt/core/builder.hpp"
#include "frelt/core/context_thread.hpp"
#include "frelt/core/fatal.hpp"
#include "frelt/core/plugins/opener.hpp"
#include "generated.hpp"

namespace {

// Calls the page asked the host to keep unanswered until "release".
struct HeldCalls {
    std::vector<frelt::Invoke> calls;
};

frelt::Json payload_kind(const frelt::InvokePayload& payload) {
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&payload)) {
        return frelt::Json{{"kind", "bytes"}, {"bytes", *bytes}};
    }
    return frelt::Json{{"kind", "json"}, {"value", std::get<frelt::Json>(payload)}};
}

bool handle_test_command(frelt::Invoke& call, HeldCalls& held) {
    if (vorle::handle_command(call)) {
        return true;
    }
    if (call.command == "harness_url") {
        const char* url = std::getenv("FRELT_E2E_HARNESS");
        call.responder.resolve(url != nullptr ? url : "");
    } else if (call.command == "bench_rounds") {
        const char* rounds = std::getenv("FRELT_E2E_BENCH_ROUNDS");
        call.responder.resolve(rounds != nullptr ? std::atoi(rounds) : 0);
    } else if (call.command == "e2e_setting") {
        // Only the harness's own settings, never the rest of the environment.
        auto name = call.payload.index() == 0
                        ? std::get<frelt::Json>(call.payload).value("name", "")
                        : std::string();
        const char* value = name.starts_with("FRELT_E2E_") ? std::getenv(name.c_str()) : nullptr;
        call.responder.resolve(value != nullptr ? value : "");
    } else if (call.command == "whoami") {
        // The sender as the shell saw it, on standard output for the harness.
        frelt::Json line{{"args", payload_kind(call.payload)}, {"url", call.source.url}};
        std::cout << line.dump() << std::endl;
        call.responder.resolve(call.source.url);
    } else if (call.command == "payload_kind") {
        call.responder.resolve(payload_kind(call.payload));
    } else if (call.command == "hold") {
        held.calls.push_back(std::move(call));
    } else if (call.command == "release") {
        auto count = held.calls.size();
        for (auto& waiting : held.calls) {
            waiting.responder.resolve("released");
        }
        held.calls.clear();
        call.responder.resolve(count);
    } else if (call.command == "drop") {
        // Goes away unanswered: the shell must still answer it.
        auto dropped = std::move(call);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main() {
    auto builder = frelt::Builder::create_default();
    builder.plugin(frelt::make_opener_plugin({.open_js_links = true}));
    auto held = std::make_shared<HeldCalls>();
    builder.command_handler(
        [held](frelt::Invoke& call) { return handle_test_command(call, *held); });
    auto context = frelt::build_context_on_thread(app_generated::generate_context);
    // The developer tools, which the configuration leaves off, for the tests of them.
    if (const char* devtools = std::getenv("FRELT_E2E_DEVTOOLS"); devtools != nullptr) {
        for (auto& window : context.config.app.windows) {
            window.devtools = std::string_view(devtools) == "on";
        }
    }
    auto status = std::move(builder).run(std::move(context));
    if (!status) {
        frelt::fatal("error while running the test host: " + status.error().message);
    }
    return *status;
}
