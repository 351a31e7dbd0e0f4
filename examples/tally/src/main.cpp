// tally: a running total. The page asks the native side to add; the native
// side answers with the sum and tells every window about it with an event.
#include <cstdint>
#include <frelt/core/builder.hpp>
#include <frelt/core/context_thread.hpp>
#include <frelt/core/fatal.hpp>

#include "generated.hpp"

int main() {
    auto builder = frelt::Builder::create_default();
    auto events = builder.emitter();

    frelt::Commands commands;
    commands.add("add", {"total", "step"}, [events](std::int64_t total, std::int64_t step) {
        auto sum = total + step;
        events.emit("tally://added", {{"step", step}, {"sum", sum}});
        return sum;
    });
    builder.commands(std::move(commands));

    auto status =
        std::move(builder).run(frelt::build_context_on_thread(app_generated::generate_context));
    if (!status) {
        frelt::fatal("tally: " + status.error().message);
    }
    return *status;
}
