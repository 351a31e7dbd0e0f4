// Test-only program: the shell as vorle assembles it on the Windows host,
// with two commands of its own so that an answer can be held back while the
// web view commits a new document. Never part of the shipped executable.
//   hold      kept unanswered
//   release   answers every held call with "released", then itself with null
// PROBE_DEVTOOLS=on turns the window's developer tools on, which vorle leaves off.
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "frelt/core/builder.hpp"
#include "frelt/core/context_thread.hpp"
#include "frelt/core/fatal.hpp"
#include "generated.hpp"

int wmain() {
    std::vector<frelt::InvokeResponder> held;
    auto builder = frelt::Builder::create_default();
    builder.command_handler([&held](frelt::Invoke& call) {
        if (call.command == "hold") {
            held.push_back(std::move(call.responder));
            return true;
        }
        if (call.command == "release") {
            for (auto& responder : std::exchange(held, {})) {
                responder.resolve("released");
            }
            call.responder.resolve(nullptr);
            return true;
        }
        return false;
    });
    auto context = frelt::build_context_on_thread(app_generated::generate_context);
    if (const char* devtools = std::getenv("PROBE_DEVTOOLS"); devtools != nullptr) {
        for (auto& window : context.config.app.windows) {
            window.devtools = std::string_view(devtools) == "on";
        }
    }
    auto status = std::move(builder).run(std::move(context));
    if (!status) {
        frelt::fatal("error while running the probe: " + status.error().message);
    }
    return *status;
}
