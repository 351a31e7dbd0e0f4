#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Prints as usual and remembers each benchmark's time per iteration (the
// median when repetitions are asked for), so a run can print ratios of
// benchmarks measured side by side.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            bool plain = run.run_type == Run::RT_Iteration;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (plain || median) {
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration in the benchmark's own unit, if it ran.
    std::optional<double> time(const std::string& name) const {
        auto it = m_times.find(name);
        if (it == m_times.end() || it->second <= 0) {
            return std::nullopt;
        }
        return it->second;
    }

private:
    std::map<std::string, double> m_times;
};

// A benchmark program's main: runs what the command line asks for, then hands
// the times to `print` for the ratios measured side by side.
template <class Print>
int run_and_print(int argc, char** argv, Print print) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
