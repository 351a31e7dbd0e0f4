#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace frelt {

// One value of an enum and the name pages, configurations and logs know it by.
template <class Enum>
struct EnumName {
    Enum value;
    std::string_view name;
};

// Every enum that has names gets one constant table of them, read both ways
// by the two lookups below.
template <class Enum, std::size_t N>
using EnumNames = std::array<EnumName<Enum>, N>;

// The name of `value`, or "" when the table has none.
template <class Enum, std::size_t N>
constexpr std::string_view name_of(const EnumNames<Enum, N>& table, Enum value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return {};
}

template <class Enum, std::size_t N>
constexpr std::optional<Enum> value_named(const EnumNames<Enum, N>& table, std::string_view name) {
    for (const auto& entry : table) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

}  // namespace frelt
