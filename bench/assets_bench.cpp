// One request of the document and of the sound through the asset handler,
// against a bare Brotli decode of the same stream into a ready buffer, in the
// same run. Prints the ratio handler / bare decode for each file.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frelt/core/assets/asset_lookup.hpp"
#include "frelt/core/assets/perfect_hash.hpp"
#include "frelt/core/assets/request_handler.hpp"
#include "generated.hpp"
#include "timing_reporter.hpp"

namespace {

constexpr std::string_view k_origin = "http://main.localhost";

// The files measured, by the label their benchmarks carry.
constexpr std::string_view k_files[] = {"index.html", "sound.mp3"};

const frelt::AssetTable& table() {
    static const frelt::AssetTable built = app_generated::asset_table();
    return built;
}

void bare_decode(benchmark::State& state, std::string_view key) {
    const auto* entry = frelt::find_entry(table().files, key);
    auto size = frelt::lookup_asset(table(), key).value().size();
    std::vector<std::uint8_t> out(size);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        std::size_t written = out.size();
        auto result = BrotliDecoderDecompress(entry->stream.size(), entry->stream.data(), &written,
                                              out.data());
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void handler(benchmark::State& state, std::string_view key) {
    std::string url = std::string(k_origin) + std::string(key);
    std::size_t size = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        auto response = frelt::handle_asset_request(table(), k_origin, url);
        size = response.body.size();
        benchmark::DoNotOptimize(response.body.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void print_ratios(const bench::TimingReporter& times) {
    std::printf("\nhandler / bare Brotli decode (goal: at most 1.20)\n");
    for (auto file : k_files) {
        std::string name(file);
        auto bare = times.time("bare_decode/" + name);
        auto served = times.time("handler/" + name);
        if (bare && served) {
            std::printf("  %-12s %8.2f us / %8.2f us = %.3f\n", name.c_str(), *served, *bare,
                        *served / *bare);
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(bare_decode, index.html, "/index.html")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(handler, index.html, "/index.html")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bare_decode, sound.mp3, "/tolvik-metal-pipe-falling-sound.mp3")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(handler, sound.mp3, "/tolvik-metal-pipe-falling-sound.mp3")
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
