#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../call/invoke.hpp"
#include "../json.hpp"
#include "../result.hpp"

namespace frelt {

// What an argument error says it received: "null", "boolean `true`",
// "integer `-5`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string describe_value(const Json& value);

// The complete text a call with a bad argument is rejected with, whoever reads
// the argument: "invalid args `KEY` for command `COMMAND`: PROBLEM".
Error argument_error(std::string_view command, std::string_view key, std::string_view problem);

// Reads named arguments of one call. Every error is an argument_error.
class CommandArgs {
public:
    CommandArgs(std::string_view command, const InvokePayload& payload)
        : m_command(command), m_payload(payload) {}

    // Required members.
    Result<std::string_view> string(std::string_view key) const;
    Result<std::uint32_t> u32(std::string_view key) const;
    Result<std::int32_t> i32(std::string_view key) const;
    Result<std::vector<std::string>> strings(std::string_view key) const;
    Result<const Json*> value(std::string_view key) const;
    Result<bool> boolean(std::string_view key) const;

    // Members that may be left out or given as null.
    Result<std::optional<std::string_view>> optional_string(std::string_view key) const;
    Result<std::optional<std::uint32_t>> optional_u32(std::string_view key) const;
    Result<std::optional<bool>> optional_bool(std::string_view key) const;
    // The member, or nullptr when it is absent or null.
    Result<const Json*> optional_value(std::string_view key) const { return find(key, true); }

    // Strings that name files. A control character is refused here, for every
    // command: the system reads a path as a C string, so "a.txt\0.png" would
    // reach it as "a.txt", and a line break would split what is logged or shown.
    Result<std::string_view> path(std::string_view key) const;
    Result<std::optional<std::string_view>> optional_path(std::string_view key) const;
    Result<std::vector<std::string>> paths(std::string_view key) const;

private:
    // The member, or nothing when it is absent (and `optional`) or null.
    Result<const Json*> find(std::string_view key, bool optional) const;
    Error error(std::string_view key, std::string_view problem) const;
    Error type_error(std::string_view key, const Json& value, std::string_view expected) const;
    Result<void> check_path(std::string_view key, std::string_view path) const;
    template <class T>
    Result<T> integer(std::string_view key, const Json& value, std::string_view expected) const;

    std::string_view m_command;
    const InvokePayload& m_payload;
};

}  // namespace frelt
