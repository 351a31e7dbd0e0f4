#include "event_bus.hpp"

#include <algorithm>
#include <utility>

namespace frelt {

Result<std::uint32_t> EventBus::listen(std::string event, std::string webview_label,
                                       std::uint32_t handler) {
    auto held = std::count_if(m_listeners.begin(), m_listeners.end(), [&](const EventListener& l) {
        return l.webview_label == webview_label;
    });
    if (static_cast<std::size_t>(held) >= k_max_listeners_per_webview) {
        return Error{"this page already has " + std::to_string(held) +
                     " event listeners, the most the host keeps for one web view; unlisten some "
                     "first"};
    }
    auto id = m_next_id++;
    m_listeners.push_back({id, std::move(event), std::move(webview_label), handler});
    return id;
}

bool EventBus::unlisten(std::string_view event, std::uint32_t id, std::string_view webview_label) {
    return std::erase_if(m_listeners, [&](const EventListener& listener) {
               return listener.id == id && listener.event == event &&
                      listener.webview_label == webview_label;
           }) > 0;
}

void EventBus::forget_webview(std::string_view webview_label) {
    std::erase_if(m_listeners, [&](const EventListener& listener) {
        return listener.webview_label == webview_label;
    });
}

std::size_t EventBus::emit(std::string_view event, const Json& payload,
                           std::optional<std::string_view> target, Runtime& runtime) const {
    std::size_t delivered = 0;
    // Each window has one web view, labelled like the window.
    for (auto* window : runtime.windows()) {
        if (target && window->label() != *target) {
            continue;
        }
        std::vector<EventCallback> callbacks;
        for (const auto& listener : m_listeners) {
            if (listener.event == event && listener.webview_label == window->label()) {
                callbacks.push_back({listener.handler, listener.id});
            }
        }
        if (!callbacks.empty()) {
            window->eval_script(event_delivery_script(event, payload, callbacks));
            delivered += callbacks.size();
        }
    }
    return delivered;
}

namespace {

// The text as a script's string literal: JSON's escapes, with UTF-8 left as it
// is (a script is UTF-8 text, so escaping each character would only make it
// up to six times larger), except the two line separators that older script
// engines end a line at.
std::string script_literal(const std::string& text) {
    std::string literal = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string out;
    out.reserve(literal.size());
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal.compare(i, 2, "\xE2\x80") == 0 && i + 2 < literal.size() &&
            (literal[i + 2] == '\xA8' || literal[i + 2] == '\xA9')) {
            out += literal[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += literal[i];
        }
    }
    return out;
}

}  // namespace

std::string event_delivery_script(std::string_view event, const Json& payload,
                                  std::span<const EventCallback> callbacks) {
    // The page sets each listener's id into its own copy of the message.
    Json message{{"event", event}, {"id", 0}, {"payload", payload}};
    Json pairs = Json::array();
    for (const auto& callback : callbacks) {
        pairs.push_back({callback.handler, callback.listener_id});
    }
    return "window.__FRELT_INTERNALS__.deliverEvent(" +
           script_literal(message.dump(-1, ' ', false, Json::error_handler_t::replace)) + ", " +
           pairs.dump() + ");";
}

}  // namespace frelt
