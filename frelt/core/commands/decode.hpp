#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "../json.hpp"
#include "../json_integer.hpp"
#include "../result.hpp"

namespace frelt::commands {

// Turns one argument's JSON value into a C++ parameter. An error holds the
// problem alone ("invalid type: integer `5`, expected a string"); the caller
// names the key and the command around it.
template <class T>
struct Decode;

std::string invalid_type(const Json& value, std::string_view expected);
std::string invalid_value(const Json& value, std::string_view expected);

template <>
struct Decode<bool> {
    static Result<bool> from(const Json& value) {
        if (!value.is_boolean()) {
            return Error{invalid_type(value, "a boolean")};
        }
        return value.get<bool>();
    }
};

// A view into the call's own arguments, which outlive the function's run.
template <>
struct Decode<std::string_view> {
    static Result<std::string_view> from(const Json& value) {
        if (!value.is_string()) {
            return Error{invalid_type(value, "a borrowed string")};
        }
        return std::string_view(value.get_ref<const std::string&>());
    }
};

template <>
struct Decode<std::string> {
    static Result<std::string> from(const Json& value) {
        if (!value.is_string()) {
            return Error{invalid_type(value, "a string")};
        }
        return value.get<std::string>();
    }
};

// The name an integer or floating type is expected as: "i32", "u64", "f64".
template <class T>
std::string number_name() {
    if constexpr (std::is_floating_point_v<T>) {
        return "f" + std::to_string(sizeof(T) * 8);
    } else {
        return (std::is_signed_v<T> ? "i" : "u") + std::to_string(sizeof(T) * 8);
    }
}

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Decode<T> {
    static Result<T> from(const Json& value) {
        auto reading = read_integer<T>(value);
        if (reading.value) {
            return *reading.value;
        }
        if (!reading.whole) {
            return Error{invalid_type(value, number_name<T>())};
        }
        return Error{invalid_value(value, number_name<T>())};
    }
};

// Whole numbers are numbers too.
template <class T>
requires std::is_floating_point_v<T>
struct Decode<T> {
    static Result<T> from(const Json& value) {
        if (!value.is_number()) {
            return Error{invalid_type(value, number_name<T>())};
        }
        return static_cast<T>(value.get<double>());
    }
};

template <class T>
struct Decode<std::vector<T>> {
    static Result<std::vector<T>> from(const Json& value) {
        if (!value.is_array()) {
            return Error{invalid_type(value, "a sequence")};
        }
        std::vector<T> out;
        out.reserve(value.size());
        for (const auto& item : value) {
            FRELT_TRY(auto decoded, Decode<T>::from(item));
            out.push_back(std::move(decoded));
        }
        return out;
    }
};

// Any value, as the page sent it.
template <>
struct Decode<Json> {
    static Result<Json> from(const Json& value) { return value; }
};

// A parameter the page may leave out or give as null.
template <class T>
struct Decode<std::optional<T>> {
    static Result<std::optional<T>> from(const Json& value) {
        if (value.is_null()) {
            return std::optional<T>();
        }
        FRELT_TRY(auto decoded, Decode<T>::from(value));
        return std::optional<T>(std::move(decoded));
    }
};

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

}  // namespace frelt::commands
