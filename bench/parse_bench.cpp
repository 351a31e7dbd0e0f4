// How reading one message from a page grows with its size: an object of n
// keys (as a page without any permission may send) read by the host's page
// JSON reader, at 10k, 100k and 1M keys, next to the library's unordered reader
// on the same text, in the same run. Prints nanoseconds per key and the slope
// of time against size on log scales (1 is linear, 2 quadratic). The same
// object of keys that a page computed to share one hash, against the ordinary
// keys of that size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "frelt/core/bridge/bounded_json.hpp"
#include "tests/unit/crafted_keys.hpp"
#include "timing_reporter.hpp"

namespace {

constexpr long k_sizes[] = {10'000, 100'000, 1'000'000};
// Crafted keys take thousands of tries each to find, so they stop at 100k.
constexpr long k_crafted_sizes[] = {10'000, 100'000};

// {"cmd":"plugin:window|close","args":{"k0":0,"k1":1,...}}
std::string many_keys(long keys) {
    std::string text = R"({"cmd":"plugin:window|close","args":{)";
    for (long i = 0; i < keys; ++i) {
        text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}}";
}

// {"cmd":"plugin:window|close","args":{KEY:0,...}}, the keys sharing one hash.
std::string crafted_keys(long keys) {
    std::string text = R"({"cmd":"plugin:window|close","args":{)";
    for (const auto& key : crafted_keys::sharing_one_hash(static_cast<std::size_t>(keys))) {
        text += (text.back() == '{' ? "\"" : ",\"") + key + "\":0";
    }
    return text + "}}";
}

void crafted_json(benchmark::State& state) {
    auto text = crafted_keys(state.range(0));
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        auto read = frelt::parse_page_json(text);
        benchmark::DoNotOptimize(read);
    }
}

void page_json(benchmark::State& state) {
    auto text = many_keys(state.range(0));
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        auto read = frelt::parse_page_json(text);
        benchmark::DoNotOptimize(read);
    }
}

void unordered_json(benchmark::State& state) {
    auto text = many_keys(state.range(0));
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        auto read = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(read);
    }
}

void print_slopes(const bench::TimingReporter& times) {
    std::printf(
        "\npage JSON reader, an object of n keys (ns per key; slope against the last size)\n");
    std::optional<double> last;
    long last_size = 0;
    for (long size : k_sizes) {
        auto name = "/" + std::to_string(size);
        auto ours = times.time("page_json" + name);
        auto library = times.time("unordered_json" + name);
        if (!ours || !library) {
            continue;
        }
        // The times are in milliseconds.
        std::printf("  %8ld keys %7.1f ns per key, %4.2fx the unordered reader", size,
                    *ours * 1e6 / static_cast<double>(size), *ours / *library);
        if (last) {
            std::printf(", slope %.2f",
                        std::log(*ours / *last) / std::log(static_cast<double>(size) / last_size));
        }
        std::printf("\n");
        last = ours;
        last_size = size;
    }
    std::printf("\nkeys sharing one hash against ordinary keys\n");
    for (long size : k_crafted_sizes) {
        auto name = "/" + std::to_string(size);
        auto crafted = times.time("crafted_json" + name);
        auto ours = times.time("page_json" + name);
        if (crafted && ours) {
            std::printf("  %8ld keys %7.1f ns per key, %5.2fx ordinary keys\n", size,
                        *crafted * 1e6 / static_cast<double>(size), *crafted / *ours);
        }
    }
}

}  // namespace

BENCHMARK(page_json)
    ->Arg(k_sizes[0])
    ->Arg(k_sizes[1])
    ->Arg(k_sizes[2])
    ->Unit(benchmark::kMillisecond);
BENCHMARK(crafted_json)
    ->Arg(k_crafted_sizes[0])
    ->Arg(k_crafted_sizes[1])
    ->Unit(benchmark::kMillisecond);
BENCHMARK(unordered_json)
    ->Arg(k_sizes[0])
    ->Arg(k_sizes[1])
    ->Arg(k_sizes[2])
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run_and_print(argc, argv, print_slopes);
}
