#include "wire.hpp"

#include <utility>

#include "../base64.hpp"
#include "bounded_json.hpp"

namespace frelt {
namespace {

// Follows the message's structure and keeps only the envelope's "cmd".
class CommandReader {
public:
    bool null() { return value(); }
    bool boolean(bool /*value*/) { return value(); }
    bool number_integer(Json::number_integer_t /*value*/) { return value(); }
    bool number_unsigned(Json::number_unsigned_t /*value*/) { return value(); }
    bool number_float(Json::number_float_t /*value*/, const std::string& /*text*/) {
        return value();
    }
    bool binary(Json::binary_t& /*value*/) { return value(); }
    bool string(std::string& text) {
        if (m_depth == 1 && m_at_command) {
            m_command = std::move(text);
            return false;  // found: the rest is not read
        }
        return value();
    }
    bool start_object(std::size_t /*size*/) { return open(); }
    bool key(std::string& name) {
        m_at_command = m_depth == 1 && name == "cmd";
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*size*/) {
        // The envelope is an object; anything else is decode_call's to refuse.
        return m_depth > 0 && open();
    }
    bool end_array() { return close(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) {
        return false;
    }

    std::optional<std::string>& command() { return m_command; }

private:
    // A "cmd" that is not a string is decode_call's to refuse.
    bool value() { return !(m_depth == 1 && m_at_command); }
    bool open() {
        if (m_depth == 1 && m_at_command) {
            return false;
        }
        return ++m_depth <= k_max_message_depth;
    }
    bool close() {
        --m_depth;
        m_at_command = false;
        return true;
    }

    std::size_t m_depth = 0;
    bool m_at_command = false;
    std::optional<std::string> m_command;
};

}  // namespace

std::optional<std::string> read_command_name(std::string_view message) {
    if (message.size() > k_max_message_bytes) {
        return std::nullopt;
    }
    CommandReader reader;
    Json::sax_parse(message.begin(), message.end(), &reader);
    return std::move(reader.command());
}

Result<WireCall> decode_call(std::string_view message) {
    auto read = parse_page_json(message);
    if (!read) {
        return Error{"invalid command call: " + read.error().message};
    }
    auto& parsed = *read;
    if (parsed.is_discarded()) {
        return Error{"invalid command call: the message is not JSON"};
    }
    if (!parsed.is_object()) {
        return Error{"invalid command call: expected a JSON object"};
    }
    auto cmd = parsed.find("cmd");
    if (cmd == parsed.end() || !cmd->is_string()) {
        return Error{"invalid command call: \"cmd\" must be the command name, a string"};
    }
    auto args = parsed.find("args");
    auto bytes = parsed.find("bytes");
    if (args != parsed.end() && bytes != parsed.end()) {
        return Error{"invalid command call: give either \"args\" or \"bytes\", not both"};
    }
    WireCall call{std::move(cmd->get_ref<std::string&>()), Json::object()};
    if (bytes != parsed.end()) {
        auto decoded =
            bytes->is_string() ? base64_decode(bytes->get_ref<const std::string&>()) : std::nullopt;
        if (!decoded) {
            return Error{"invalid command call: \"bytes\" must be base64 text"};
        }
        call.payload = std::move(*decoded);
    } else if (args != parsed.end()) {
        call.payload = std::move(*args);
    }
    return call;
}

}  // namespace frelt
