// What one change to a shown window menu costs the host's UI thread at the
// largest menu a page may make (k_max_menu_items), against a menu of ten items,
// in the same run: a set_text call through the bridge, the access check, the
// menu plug-in and the refresh of what the desktop shows, with the headless
// runtime standing for the backend. Prints milliseconds per change and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "frelt/core/app.hpp"
#include "frelt/core/menu/menu_tree.hpp"
#include "frelt/core/plugins/core_plugins.hpp"
#include "frelt/headless/headless_runtime.hpp"
#include "generated.hpp"
#include "largest_menu.hpp"
#include "lib/commands.hpp"

namespace {

using frelt::Json;

constexpr long k_ordinary = bench::k_ordinary_menu;

class MenuDesk {
public:
    MenuDesk()
        : m_runtime(m_in, m_out),
          m_app(app_generated::generate_context(), frelt::core_plugins(), vorle::handle_command,
                m_runtime) {
        m_app.on_ready();
    }

    Json call(std::string_view command, const Json& args) {
        Json message{{"cmd", "plugin:menu|" + std::string(command)}, {"args", args}};
        Json got;
        m_app.invoke(message.dump(), {"http://main.localhost/", "main", "main"},
                     [&](const frelt::InvokeAnswer& answer) {
                         got = answer.kind == frelt::InvokeAnswer::Kind::reply
                                   ? Json::parse(answer.payload)
                                   : Json(answer.payload);
                     });
        return got;
    }
    std::uint32_t item(const Json& options) {
        return call("new", options)["rid"].get<std::uint32_t>();
    }

    // A window menu of `items` items in all: one submenu and its texts. Gives
    // the rid of one text in the middle.
    std::uint32_t show_menu(long items) {
        auto menu = item({{"kind", "menu"}});
        auto sub = item({{"kind", "submenu"}, {"text", "Items"}});
        Json texts = Json::array();
        for (long i = 1; i < items; ++i) {
            texts.push_back(item({{"kind", "text"}, {"text", "Item " + std::to_string(i)}}));
        }
        call("append", {{"rid", sub}, {"items", texts}});
        call("append", {{"rid", menu}, {"items", {sub}}});
        call("set_as_window_menu", {{"rid", menu}});
        return texts[texts.size() / 2].get<std::uint32_t>();
    }

private:
    std::istringstream m_in;
    std::ostringstream m_out;
    frelt::HeadlessRuntime m_runtime;
    frelt::App m_app;
};

void set_text(benchmark::State& state) {
    MenuDesk desk;
    auto rid = desk.show_menu(state.range(0));
    bool flip = false;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        auto answer = desk.call("set_text", {{"rid", rid}, {"text", flip ? "Pipe" : "Clang"}});
        flip = !flip;
        benchmark::DoNotOptimize(answer);
    }
}

void print_ratio(const bench::TimingReporter& times) {
    bench::print_largest_menu_ratio(times, "set_text", "one set_text on a shown window menu");
}

}  // namespace

BENCHMARK(set_text)
    ->Arg(k_ordinary)
    ->Arg(static_cast<long>(frelt::k_max_menu_items))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run_and_print(argc, argv, print_ratio);
}
