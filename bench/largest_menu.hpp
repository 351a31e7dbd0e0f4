#pragma once

// What the menu benchmarks share: one change to a menu of the most items the
// shell allows, timed against the same change to a menu of ten.

#include <cstdio>
#include <string>

#include "frelt/core/menu/menu_tree.hpp"
#include "timing_reporter.hpp"

namespace bench {

inline constexpr long k_ordinary_menu = 10;

// Prints "WHAT: 10 items T ms, N items (the most) T ms = Rx" for the benchmark
// `name` run with both sizes as its argument (`suffix` follows the argument in
// the run's name, e.g. "/manual_time").
inline void print_largest_menu_ratio(const TimingReporter& times, const std::string& name,
                                     const char* what, const std::string& suffix = "") {
    auto ordinary = times.time(name + "/" + std::to_string(k_ordinary_menu) + suffix);
    auto largest = times.time(name + "/" + std::to_string(frelt::k_max_menu_items) + suffix);
    if (ordinary && largest) {
        std::printf("\n%s: %ld items %.3f ms, %zu items (the most) %.3f ms = %.1fx\n", what,
                    k_ordinary_menu, *ordinary, frelt::k_max_menu_items, *largest,
                    *largest / *ordinary);
    }
}

}  // namespace bench
