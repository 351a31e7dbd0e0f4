#include "resource_table.hpp"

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

const ResourceTable::Held* ResourceTable::find(std::uint32_t id,
                                               std::string_view webview_label) const {
    auto it = m_resources.find(id);
    if (it == m_resources.end() || it->second.webview_label != webview_label) {
        return nullptr;
    }
    return &it->second;
}

bool ResourceTable::close(std::uint32_t id, std::string_view webview_label) {
    auto it = m_resources.find(id);
    if (it == m_resources.end() || it->second.webview_label != webview_label) {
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
    std::erase_if(m_resources,
                  [&](const auto& entry) { return entry.second.webview_label == webview_label; });
    if (auto usage = m_usage.find(webview_label); usage != m_usage.end()) {
        m_usage.erase(usage);
    }
}

ResourceUsage ResourceTable::usage(std::string_view webview_label) const {
    auto it = m_usage.find(webview_label);
    return it == m_usage.end() ? ResourceUsage{} : it->second;
}

}  // namespace frelt
