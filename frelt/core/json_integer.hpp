#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "json.hpp"

namespace frelt {

// A JSON value read as the integral type T: `value` when it is a whole number
// within T's range; `whole` tells an out-of-range number from anything else.
template <class T>
struct IntegerReading {
    std::optional<T> value;
    bool whole = false;
};

template <class T>
requires(std::is_integral_v<T> &&
         !std::is_same_v<T, bool>) IntegerReading<T> read_integer(const Json& json) {
    if (json.is_number_unsigned()) {
        auto n = json.get<std::uint64_t>();
        return {std::cmp_less_equal(n, std::numeric_limits<T>::max())
                    ? std::optional<T>(static_cast<T>(n))
                    : std::nullopt,
                true};
    }
    if (json.is_number_integer()) {
        auto n = json.get<std::int64_t>();
        const bool fits = std::cmp_greater_equal(n, std::numeric_limits<T>::min()) &&
                          std::cmp_less_equal(n, std::numeric_limits<T>::max());
        return {fits ? std::optional<T>(static_cast<T>(n)) : std::nullopt, true};
    }
    return {std::nullopt, false};
}

}  // namespace frelt
