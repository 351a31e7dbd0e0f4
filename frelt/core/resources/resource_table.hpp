#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "../result.hpp"
#include "pixel_budget.hpp"

namespace frelt {

// Something a page holds by number between calls (an image, ...).
class Resource {
public:
    virtual ~Resource() = default;
    // The host memory it keeps, counted against its web view's budget.
    virtual std::uint64_t held_bytes() const { return 0; }
};

// What one web view holds at the moment.
struct ResourceUsage {
    std::size_t count = 0;
    std::uint64_t bytes = 0;
};

// How many resources one web view may hold at once. Pages hold a few icons
// and pictures; a page that keeps creating without closing stops here instead
// of growing the host without end.
inline constexpr std::size_t k_max_resources_per_webview = 4096;

// Resources handed to pages, by id, each credited to the web view that made
// it and reachable only from there: to any other web view the id names
// nothing. Ids count up from 1 and are never reused, so a stale id never
// reaches a newer resource.
class ResourceTable {
public:
    // Refused once the web view holds k_max_resources_per_webview.
    Result<std::uint32_t> add(std::string_view webview_label, std::unique_ptr<Resource> resource);

    // The resource if it exists, belongs to the web view and is a T.
    template <class T>
    T* get(std::uint32_t id, std::string_view webview_label) const {
        const auto* held = find(id, webview_label);
        return held == nullptr ? nullptr : dynamic_cast<T*>(held->resource.get());
    }

    // False when the web view holds no resource of that id.
    bool close(std::uint32_t id, std::string_view webview_label);
    // Lets go of everything a web view holds: its page went away.
    void forget_webview(std::string_view webview_label);
    std::size_t size() const { return m_resources.size(); }
    ResourceUsage usage(std::string_view webview_label) const;
    // The decoded pixels of every web view, whichever resource holds them.
    PixelBudget& pixels() { return m_pixels; }

private:
    struct Held {
        std::string webview_label;
        std::unique_ptr<Resource> resource;
    };

    const Held* find(std::uint32_t id, std::string_view webview_label) const;

    std::map<std::uint32_t, Held> m_resources;
    std::map<std::string, ResourceUsage, std::less<>> m_usage;
    std::uint32_t m_next_id = 1;
    PixelBudget m_pixels;
};

}  // namespace frelt
