#include "args.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "../control_chars.hpp"
#include "../json_integer.hpp"
#include "../platform/file.hpp"
#include "../text_prefix.hpp"

namespace frelt {
namespace {

// The shortest digits that read back as the same double, written out in
// positional notation (never with an exponent) and always with a fraction, so
// 2.0 reads "2.0", 1e-7 "0.0000001" and 1e300 "1" with 300 zeros and ".0".
// The digits come from the C library's correctly rounded printf, the fewest
// that read back as the value (the same as the standard library's shortest
// to_chars, whose tables would weigh more than the rest of the bridge).
std::string float_text(double value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    std::array<char, 64> buffer{};
    int length = 0;
    for (int precision = 0; precision < std::numeric_limits<double>::max_digits10; ++precision) {
        length = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, value);
        if (std::strtod(buffer.data(), nullptr) == value) {
            break;
        }
    }
    std::string_view text(buffer.data(), static_cast<std::size_t>(length));
    auto e = text.find('e');
    std::string sign;
    auto mantissa = text.substr(0, e);
    if (mantissa.starts_with('-')) {
        sign = "-";
        mantissa.remove_prefix(1);
    }
    // Digits only: the decimal point is the locale's (a GTK program takes the
    // user's).
    std::string digits;
    for (char c : mantissa) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    int exponent = 0;
    auto exponent_text = text.substr(e + 1);
    if (exponent_text.starts_with('+')) {
        exponent_text.remove_prefix(1);
    }
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    // The decimal point sits after digit number `point` (counted from 1).
    auto point = static_cast<long>(exponent) + 1;
    auto count = static_cast<long>(digits.size());
    std::string out = sign;
    if (point <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= count) {
        out += digits + std::string(static_cast<std::size_t>(point - count), '0') + ".0";
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
               digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

}  // namespace

std::string describe_value(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "boolean `true`" : "boolean `false`";
        case Json::value_t::number_integer:
            return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case Json::value_t::number_unsigned:
            return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case Json::value_t::number_float:
            return "floating point `" + float_text(value.get<double>()) + "`";
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            if (text.size() <= k_quoted_bytes) {
                return "string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
            }
            return "string " +
                   Json(text.substr(0, k_quoted_bytes))
                       .dump(-1, ' ', false, Json::error_handler_t::replace) +
                   "… (" + std::to_string(text.size()) + " bytes)";
        }
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        case Json::value_t::binary:
            return "byte array";
        case Json::value_t::discarded:
            break;
    }
    return "unknown value";
}

Error argument_error(std::string_view command, std::string_view key, std::string_view problem) {
    return Error{"invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                 "`: " + std::string(problem)};
}

Error CommandArgs::error(std::string_view key, std::string_view problem) const {
    return argument_error(m_command, key, problem);
}

Error CommandArgs::type_error(std::string_view key, const Json& value,
                              std::string_view expected) const {
    return error(key,
                 "invalid type: " + describe_value(value) + ", expected " + std::string(expected));
}

Result<const Json*> CommandArgs::find(std::string_view key, bool optional) const {
    const auto* json = std::get_if<Json>(&m_payload);
    if (json == nullptr) {
        return error(key, "command " + std::string(m_command) + " expected a value for key " +
                              std::string(key) + " but the IPC call used a bytes payload");
    }
    if (json->is_object()) {
        auto it = json->find(key);
        if (it != json->end()) {
            return it->is_null() && optional ? nullptr : &*it;
        }
    }
    if (optional) {
        return static_cast<const Json*>(nullptr);
    }
    return error(key,
                 "command " + std::string(m_command) + " missing required key " + std::string(key));
}

template <class T>
Result<T> CommandArgs::integer(std::string_view key, const Json& value,
                               std::string_view expected) const {
    auto reading = read_integer<T>(value);
    if (reading.value) {
        return *reading.value;
    }
    if (!reading.whole) {
        return type_error(key, value, expected);
    }
    return error(key,
                 "invalid value: " + describe_value(value) + ", expected " + std::string(expected));
}

Result<std::string_view> CommandArgs::string(std::string_view key) const {
    FRELT_TRY(const Json* found, find(key, false));
    if (!found->is_string()) {
        return type_error(key, *found, "a borrowed string");
    }
    return std::string_view(found->get_ref<const std::string&>());
}

Result<std::optional<std::string_view>> CommandArgs::optional_string(std::string_view key) const {
    FRELT_TRY(const Json* found, find(key, true));
    if (found == nullptr) {
        return std::optional<std::string_view>();
    }
    if (!found->is_string()) {
        return type_error(key, *found, "a borrowed string");
    }
    return std::optional<std::string_view>(found->get_ref<const std::string&>());
}

Result<std::uint32_t> CommandArgs::u32(std::string_view key) const {
    FRELT_TRY(const Json* found, find(key, false));
    return integer<std::uint32_t>(key, *found, "u32");
}

Result<std::optional<std::uint32_t>> CommandArgs::optional_u32(std::string_view key) const {
    FRELT_TRY(const Json* found, find(key, true));
    if (found == nullptr) {
        return std::optional<std::uint32_t>();
    }
    FRELT_TRY(auto n, integer<std::uint32_t>(key, *found, "u32"));
    return std::optional<std::uint32_t>(n);
}

Result<bool> CommandArgs::boolean(std::string_view key) const {
    FRELT_TRY(const Json* found, find(key, false));
    if (!found->is_boolean()) {
        return type_error(key, *found, "a boolean");
    }
    return found->get<bool>();
}

Result<std::optional<bool>> CommandArgs::optional_bool(std::string_view key) const {
    FRELT_TRY(const Json* found, find(key, true));
    if (found == nullptr) {
        return std::optional<bool>();
    }
    if (!found->is_boolean()) {
        return type_error(key, *found, "a boolean");
    }
    return std::optional<bool>(found->get<bool>());
}

Result<std::int32_t> CommandArgs::i32(std::string_view key) const {
    FRELT_TRY(const Json* found, find(key, false));
    return integer<std::int32_t>(key, *found, "i32");
}

Result<std::vector<std::string>> CommandArgs::strings(std::string_view key) const {
    FRELT_TRY(const Json* found, find(key, false));
    const Json& list = *found;
    if (!list.is_array()) {
        return type_error(key, list, "a sequence");
    }
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto& item : list) {
        if (!item.is_string()) {
            return type_error(key, item, "a string");
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

Result<void> CommandArgs::check_path(std::string_view key, std::string_view path) const {
    if (path.size() > platform::k_max_path_bytes) {
        return error(key, "the path is " + std::to_string(path.size()) +
                              " bytes long, more than the " +
                              std::to_string(platform::k_max_path_bytes) +
                              " this system takes, and is not used");
    }
    if (auto control = first_control_char(path)) {
        return error(key, "the path holds " + control->described() + " and is not used");
    }
    return {};
}

Result<std::string_view> CommandArgs::path(std::string_view key) const {
    FRELT_TRY(auto text, string(key));
    FRELT_TRY_VOID(check_path(key, text));
    return text;
}

Result<std::optional<std::string_view>> CommandArgs::optional_path(std::string_view key) const {
    FRELT_TRY(auto text, optional_string(key));
    if (text) {
        FRELT_TRY_VOID(check_path(key, *text));
    }
    return text;
}

Result<std::vector<std::string>> CommandArgs::paths(std::string_view key) const {
    FRELT_TRY(auto list, strings(key));
    for (const auto& item : list) {
        FRELT_TRY_VOID(check_path(key, item));
    }
    return list;
}

Result<const Json*> CommandArgs::value(std::string_view key) const {
    return find(key, false);
}

}  // namespace frelt
