#include "resource_table.hpp"

#include <iterator>
#include <utility>

namespace frelt {

Result<std::uint32_t> ResourceTable::add(std::string_view webview_label,
                                         std::unique_ptr<Resource> resource) {
    auto& usage = m_usage[std::string(webview_label)];
    if (usage.count >= k_max_resources_per_webview) {
        return Error{"this page already holds " + std::to_string(usage.count) +
                     " resources, the most the host keeps for one web view; close some first"};
    }
    ++usage.count;
    usage.bytes += resource->held_bytes();
    auto id = m_next_id++;
    m_resources.emplace(id, Held{std::string(webview_label), std::move(resource)});
    return id;
}

bool ResourceTable::close(std::uint32_t id) {
    auto it = m_resources.find(id);
    if (it == m_resources.end()) {
        return false;
    }
    auto usage = m_usage.find(it->second.webview_label);
    usage->second.count -= 1;
    usage->second.bytes -= it->second.resource->held_bytes();
    if (usage->second.count == 0) {
        m_usage.erase(usage);
    }
    m_resources.erase(it);
    return true;
}

void ResourceTable::forget_webview(std::string_view webview_label) {
    for (auto it = m_resources.begin(); it != m_resources.end();) {
        auto next = std::next(it);
        if (it->second.webview_label == webview_label) {
            close(it->first);
        }
        it = next;
    }
}

ResourceUsage ResourceTable::usage(std::string_view webview_label) const {
    auto it = m_usage.find(webview_label);
    return it == m_usage.end() ? ResourceUsage{} : it->second;
}

}  // namespace frelt
