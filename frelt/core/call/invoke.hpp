#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "../json.hpp"

namespace frelt {

struct ResolvedEntry;

// Arguments of a command call: a JSON value, or raw bytes when the page passed
// an ArrayBuffer, a typed array or an array.
using InvokePayload = std::variant<Json, std::vector<std::uint8_t>>;

// One committed document of a web view, as the core numbered it when the
// backend reported the commit (Host::on_page_load); 0 is none reported.
using DocumentToken = std::uint64_t;

// Where a call came from, as the runtime that delivered it saw it. Never taken
// from the message itself.
struct CallSource {
    std::string url;
    std::string window_label;
    std::string webview_label;
    // The document that posted the call: its answer reaches only that one.
    DocumentToken document = 0;
};

// The one answer a call gets: a reply (JSON text), a reply of raw bytes (the
// payload holds them as they are; a transport that carries only text sends
// them as base64, and the page receives a Uint8Array) or an error text.
struct InvokeAnswer {
    enum class Kind { reply, bytes, error };
    Kind kind = Kind::error;
    std::string payload;
};

using AnswerSink = std::function<void(InvokeAnswer)>;

// Takes the whole text of one answer for the page's transport, to be carried
// to the page as it is.
using PageSink = std::function<void(std::string)>;

// Hands out a call's answer exactly once. If nothing answered by the time the
// responder goes away, the call is rejected, so no promise is left pending.
class InvokeResponder {
public:
    InvokeResponder(std::string command, AnswerSink sink);
    InvokeResponder(InvokeResponder&& other) noexcept;
    InvokeResponder& operator=(InvokeResponder&& other) noexcept;
    InvokeResponder(const InvokeResponder&) = delete;
    InvokeResponder& operator=(const InvokeResponder&) = delete;
    ~InvokeResponder();

    // A binary value (Json::binary) is answered as bytes, anything else as JSON.
    void resolve(const Json& reply);
    void reject(std::string message);
    bool answered() const { return !m_sink; }

private:
    void answer(InvokeAnswer answer);

    std::string m_command;
    AnswerSink m_sink;
};

struct Invoke {
    std::string command;
    InvokePayload payload;
    CallSource source;
    InvokeResponder responder;
    // The access-control entries that admitted a plug-in command (constant
    // data of the authority); empty for application commands.
    std::vector<const ResolvedEntry*> admitted_by;
};

// The application's command handler. Returns true when it handled (and so
// answered) the call; false leaves the call untouched for the shell to reject.
using CommandHandler = std::function<bool(Invoke&)>;

}  // namespace frelt
