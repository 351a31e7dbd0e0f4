#include "run.hpp"

#include "commands.hpp"
#include "frelt/core/builder.hpp"
#include "frelt/core/context_thread.hpp"
#include "frelt/core/fatal.hpp"
#include "frelt/core/plugins/opener.hpp"
#include "generated.hpp"

namespace vorle {

int run() {
    auto builder = frelt::Builder::create_default();
    builder.plugin(frelt::make_opener_plugin({.open_js_links = true}));
    builder.commands(commands());
    auto context = frelt::build_context_on_thread(app_generated::generate_context);
    auto status = std::move(builder).run(std::move(context));
    if (!status) {
        frelt::fatal("error while running vorle application: " + status.error().message);
    }
    return *status;
}

}  // namespace vorle
