// Decoding a PNG file costs what its pixels cost: a small picture against the
// same picture carrying 300 text chunks of compressed zeros (each would
// inflate to 8 MB), measured in the same run. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "../tests/unit/png_fixtures.hpp"
#include "frelt/core/image/image_limits.hpp"
#include "frelt/core/image/png_decode.hpp"
#include "timing_reporter.hpp"

namespace {

const std::vector<std::uint8_t>& plain() {
    static const auto file = png_test::solid_png(64, 64);
    return file;
}

const std::vector<std::uint8_t>& with_text() {
    static const auto file = [] {
        auto text = png_test::compressed_zeros_text("zTXt", 8 << 20);
        std::vector<std::uint8_t> chunks;
        for (int i = 0; i < 300; ++i) {
            chunks.insert(chunks.end(), text.begin(), text.end());
        }
        return png_test::with_chunks(plain(), chunks, chunks);
    }();
    return file;
}

void decode(benchmark::State& state, const std::vector<std::uint8_t>& (*file)()) {
    const auto& bytes = file();
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        auto image = frelt::decode_png(
            bytes, [](std::uint32_t w, std::uint32_t h) { return frelt::admit_image(w, h, 0); });
        benchmark::DoNotOptimize(image);
    }
}

}  // namespace

BENCHMARK_CAPTURE(decode, plain, plain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decode, text_chunks, with_text)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto plain_us = reporter.time("decode/plain");
    auto text_us = reporter.time("decode/text_chunks");
    if (plain_us && text_us) {
        std::printf(
            "\n64 x 64 PNG, us per decode: plain %.1f | with %zu KB of text chunks %.1f\n"
            "  ratio %.2f (the text is never inflated: it costs its copy, not 4.8 GB of "
            "zeros)\n",
            *plain_us, with_text().size() / 1024, *text_us, *text_us / *plain_us);
    }
    benchmark::Shutdown();
    return 0;
}
