#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../json.hpp"
#include "../result.hpp"
#include "../runtime.hpp"

namespace frelt {

// A page's subscription to one event: the page-side callback `handler` of the
// web view `webview_label` runs for every delivery.
struct EventListener {
    std::uint32_t id = 0;
    std::string event;
    std::string webview_label;
    std::uint32_t handler = 0;
};

// How many subscriptions one web view may hold, and how long an event name
// may be. A page listens to a handful of events, a large one to some dozens;
// a page that subscribes in a loop stops here instead of growing the host.
inline constexpr std::size_t k_max_listeners_per_webview = 1024;
inline constexpr std::size_t k_max_event_name_bytes = 256;

// The shell's event system. Pages subscribe through the event plug-in; pages
// and backends (file drops) raise events. Delivery runs the bridge script's
// callback in the listening web view's top frame.
class EventBus {
public:
    // Refused once the web view holds k_max_listeners_per_webview.
    Result<std::uint32_t> listen(std::string event, std::string webview_label,
                                 std::uint32_t handler);
    // False when the web view has no listener of that event with the id.
    bool unlisten(std::string_view event, std::uint32_t id, std::string_view webview_label);
    // Drops every subscription of a web view whose page went away.
    void forget_webview(std::string_view webview_label);

    // Delivers to every listener of `event`, or only to those of the web view
    // `target` when one is given. Returns how many listeners it reached.
    std::size_t emit(std::string_view event, const Json& payload,
                     std::optional<std::string_view> target, Runtime& runtime) const;

    const std::vector<EventListener>& listeners() const { return m_listeners; }

private:
    std::vector<EventListener> m_listeners;
    std::uint32_t m_next_id = 1;
};

// One page-side callback that hears an event: the callback's id in the page
// and the listener's id.
struct EventCallback {
    std::uint32_t handler = 0;
    std::uint32_t listener_id = 0;
};

// The script that hands one event to the callbacks of one web view. The
// message's text appears once, however many callbacks there are, so a page
// cannot multiply what one emit costs the host by subscribing many times.
std::string event_delivery_script(std::string_view event, const Json& payload,
                                  std::span<const EventCallback> callbacks);

}  // namespace frelt
