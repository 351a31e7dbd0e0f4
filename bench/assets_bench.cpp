// One request of the document and of the sound through the asset handler,
// against what it could do instead, in the same run:
//   stored_bytes   hand over the stored Brotli stream as it is (a copy)
//   bare_decode    the one-shot library decode the handler wraps
//   the brotli tool decoding the same stream (timed after the benchmarks,
//                  its process start-up left out)
// Prints each figure per request and the handler's ratio to each.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "frelt/core/assets/asset_lookup.hpp"
#include "frelt/core/assets/perfect_hash.hpp"
#include "frelt/core/assets/request_handler.hpp"
#include "generated.hpp"
#include "timing_reporter.hpp"

namespace {

constexpr std::string_view k_origin = "http://main.localhost";

struct File {
    std::string_view label;
    std::string_view key;
};
constexpr File k_files[] = {{"index.html", "/index.html"},
                            {"sound.mp3", "/tolvik-metal-pipe-falling-sound.mp3"}};

const frelt::AssetTable& table() {
    static const frelt::AssetTable built = app_generated::asset_table();
    return built;
}

std::span<const std::uint8_t> stream_of(std::string_view key) {
    return frelt::find_entry(table().files, key)->stream;
}

void stored_bytes(benchmark::State& state, std::string_view key) {
    auto stream = stream_of(key);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        std::vector<std::uint8_t> body(stream.begin(), stream.end());
        benchmark::DoNotOptimize(body.data());
        benchmark::ClobberMemory();
    }
}

void bare_decode(benchmark::State& state, std::string_view key) {
    auto stream = stream_of(key);
    auto size = frelt::lookup_asset(table(), key).value().size();
    std::vector<std::uint8_t> out(size);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        std::size_t written = out.size();
        auto result = BrotliDecoderDecompress(stream.size(), stream.data(), &written, out.data());
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void handler(benchmark::State& state, std::string_view key) {
    std::string url = std::string(k_origin) + std::string(key);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        auto response = frelt::handle_asset_request(table(), k_origin, url);
        benchmark::DoNotOptimize(response.body.data());
        benchmark::ClobberMemory();
    }
}

// The brotli tool's own time (us) per decode of the stored stream: one call
// decoding k_copies copies of it less one call decoding a single copy, over
// the difference in copies, so its process start-up drops out. Median of
// `runs` such pairs; nothing when the tool is missing or decodes wrongly.
std::optional<double> tool_decode_us(std::string_view key, int runs) {
    namespace fs = std::filesystem;
    constexpr int k_copies = 41;
    if (std::system("command -v brotli >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    fs::path folder = fs::temp_directory_path() / ("assets_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto stream = stream_of(key);
    std::string single;
    std::string many;
    for (int i = 0; i < k_copies; ++i) {
        fs::path in = folder / ("in" + std::to_string(i) + ".br");
        std::ofstream out(in, std::ios::binary);
        out.write(reinterpret_cast<const char*>(stream.data()),  // NOLINT: byte view
                  static_cast<std::streamsize>(stream.size()));
        (i == 0 ? single : many) += " '" + in.string() + "'";
    }
    many = single + many;
    auto timed = [](const std::string& files) -> std::optional<double> {
        // -t decodes each file in full and writes nothing.
        std::string command = "brotli -t" + files;
        auto begin = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            return std::nullopt;
        }
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
            .count();
    };
    std::vector<double> per_decode;
    for (int i = 0; i < runs; ++i) {
        auto one = timed(single);
        auto all = timed(many);
        if (!one || !all) {
            fs::remove_all(folder);
            return std::nullopt;
        }
        per_decode.push_back((*all - *one) / (k_copies - 1));
    }
    std::string check = "brotli -d -c" + single + " >'" + (folder / "out").string() + "'";
    bool same = std::system(check.c_str()) == 0 &&
                fs::file_size(folder / "out") == frelt::lookup_asset(table(), key).value().size();
    fs::remove_all(folder);
    if (!same) {
        return std::nullopt;
    }
    std::nth_element(per_decode.begin(), per_decode.begin() + runs / 2, per_decode.end());
    return per_decode[static_cast<std::size_t>(runs / 2)];
}

void print_ratios(const bench::TimingReporter& times) {
    std::printf(
        "\nper request, us: handler | stored bytes copied | library decode | brotli tool\n");
    for (const auto& file : k_files) {
        std::string name(file.label);
        auto served = times.time("handler/" + name);
        auto stored = times.time("stored_bytes/" + name);
        auto bare = times.time("bare_decode/" + name);
        auto tool = tool_decode_us(file.key, 11);
        if (!served || !stored || !bare) {
            continue;
        }
        std::printf("  %-11s %8.2f | %8.3f | %8.2f | ", name.c_str(), *served, *stored, *bare);
        if (tool) {
            std::printf("%8.2f\n", *tool);
        } else {
            std::printf("(brotli tool not installed)\n");
        }
        std::printf("  %-11s handler / stored bytes %.0fx, / library decode %.3f (goal <= 1.20)",
                    "", *served / *stored, *served / *bare);
        if (tool) {
            std::printf(", / brotli tool %.3f", *served / *tool);
        }
        std::printf("\n");
    }
}

}  // namespace

BENCHMARK_CAPTURE(stored_bytes, index.html, "/index.html")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bare_decode, index.html, "/index.html")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(handler, index.html, "/index.html")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(stored_bytes, sound.mp3, "/tolvik-metal-pipe-falling-sound.mp3")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bare_decode, sound.mp3, "/tolvik-metal-pipe-falling-sound.mp3")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(handler, sound.mp3, "/tolvik-metal-pipe-falling-sound.mp3")
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::run_and_print(argc, argv, print_ratios);
}
