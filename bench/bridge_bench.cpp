// One greet call and one refused plug-in call through the host's side of the
// bridge (decoding, access check, handler, answer), next to a bare parse of the
// same message text, in the same run. Prints nanoseconds per call and the share
// of each call spent parsing its JSON. Then what a call at the message bound
// (a greet whose name fills 64 MiB) and one a byte over it cost the host's UI
// thread from the posted text to the answer, against the small greet; the web
// view's own copy of the text before the host sees it is not in these figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "frelt/core/app.hpp"
#include "frelt/core/bridge/bounded_json.hpp"
#include "frelt/core/plugins/core_plugins.hpp"
#include "frelt/core/plugins/opener.hpp"
#include "generated.hpp"
#include "lib/commands.hpp"
#include "timing_reporter.hpp"

namespace {

constexpr std::string_view k_greet = R"({"cmd":"greet","args":{"name":"Benchmark"}})";
constexpr std::string_view k_refused = R"({"cmd":"plugin:window|close","args":{}})";

class BenchWindow final : public frelt::RuntimeWindow {
public:
    std::string_view label() const override { return "main"; }
    frelt::WindowState state() const override { return {}; }
    std::optional<frelt::Monitor> current_monitor() const override { return std::nullopt; }
    void toggle_maximize() override {}
    void eval_script(std::string_view) override {}
};

class BenchRuntime final : public frelt::Runtime {
public:
    frelt::Result<int> run(frelt::Host&) override { return 0; }
    void exit(int) override {}
    frelt::Result<void> create_window(const frelt::WindowConfig&, std::string_view) override {
        return {};
    }
    std::vector<frelt::RuntimeWindow*> windows() override { return {&m_window}; }
    std::vector<frelt::Monitor> monitors() const override { return {}; }
    std::optional<frelt::Monitor> primary_monitor() const override { return std::nullopt; }
    frelt::PhysicalPosition cursor_position() const override { return {}; }
    std::optional<std::filesystem::path> base_directory(frelt::BaseDirectory) const override {
        return std::nullopt;
    }
    frelt::Result<void> open_url(std::string_view, std::optional<std::string_view>) override {
        return {};
    }
    frelt::Result<void> open_path(const std::filesystem::path&,
                                  std::optional<std::string_view>) override {
        return {};
    }
    void reveal_items(std::span<const std::filesystem::path>, RevealDone done) override {
        done({});
    }

private:
    BenchWindow m_window;
};

void dispatch(benchmark::State& state, std::string_view message) {
    BenchRuntime runtime;
    auto plugins = frelt::core_plugins();
    plugins.push_back(frelt::make_opener_plugin({.open_js_links = true}));
    frelt::App app(app_generated::generate_context(), std::move(plugins), vorle::handle_command,
                   runtime);
    frelt::CallSource source{"http://main.localhost/", "main", "main"};
    std::size_t answered = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        // The source is handed over with each call, as a backend does.
        app.invoke(message, source, [&](frelt::InvokeAnswer answer) {
            answered += answer.payload.size();
            benchmark::DoNotOptimize(answer.payload.data());
        });
    }
    benchmark::DoNotOptimize(answered);
}

// "ID\nMESSAGE" as the page's transport posts it: a greet of `size` bytes.
std::string posted_greet(std::size_t size) {
    const std::string head = R"(1
{"cmd":"greet","args":{"name":")";
    const std::string tail = R"("}})";
    return head + std::string(size - (head.size() - 2) - tail.size(), 'a') + tail;
}

void posted(benchmark::State& state, std::size_t size) {
    BenchRuntime runtime;
    auto plugins = frelt::core_plugins();
    frelt::App app(app_generated::generate_context(), std::move(plugins), vorle::handle_command,
                   runtime);
    frelt::CallSource source{"http://main.localhost/", "main", "main"};
    auto text = posted_greet(size);
    std::size_t answered = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        app.on_message(source, text, frelt::PostedSize::within_bound,
                       [&](const std::string& answer) { answered += answer.size(); });
    }
    benchmark::DoNotOptimize(answered);
}

void json_parse(benchmark::State& state, std::string_view message) {
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        auto parsed = frelt::Json::parse(message, nullptr, false);
        benchmark::DoNotOptimize(parsed);
    }
}

void print_shares(const bench::TimingReporter& times) {
    std::printf("\nhost side of one call (ns per call; share spent parsing its JSON)\n");
    for (const char* name : {"greet", "refused"}) {
        auto call = times.time(std::string("dispatch/") + name);
        auto parse = times.time(std::string("json_parse/") + name);
        if (call && parse) {
            std::printf("  %-8s %8.1f ns per call, JSON parse %7.1f ns = %4.1f%%\n", name, *call,
                        *parse, 100.0 * *parse / *call);
        }
    }
    auto small = times.time("posted/small");
    auto at = times.time("posted/at_bound");
    auto over = times.time("posted/over_bound");
    if (small && at && over) {
        // The times are in nanoseconds.
        std::printf(
            "\na posted call's host time: small %.1f us, at the 64 MiB bound %.1f ms "
            "(%.0fx), a byte over %.2f us (%.2fx)\n",
            *small / 1e3, *at / 1e6, *at / *small, *over / 1e3, *over / *small);
    }
}

}  // namespace

BENCHMARK_CAPTURE(dispatch, greet, k_greet);
BENCHMARK_CAPTURE(json_parse, greet, k_greet);
BENCHMARK_CAPTURE(dispatch, refused, k_refused);
BENCHMARK_CAPTURE(posted, small, 64);
BENCHMARK_CAPTURE(posted, at_bound, frelt::k_max_message_bytes);
BENCHMARK_CAPTURE(posted, over_bound, frelt::k_max_message_bytes + 1);
BENCHMARK_CAPTURE(json_parse, refused, k_refused);

int main(int argc, char** argv) {
    return bench::run_and_print(argc, argv, print_shares);
}
