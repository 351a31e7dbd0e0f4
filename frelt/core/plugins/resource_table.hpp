#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace frelt {

// Something a page holds by number between calls (an image, ...).
class Resource {
public:
    virtual ~Resource() = default;
};

// Resources handed to pages, by id. Ids count up from 1 and are never reused,
// so a stale id never reaches a newer resource.
class ResourceTable {
public:
    std::uint32_t add(std::unique_ptr<Resource> resource) {
        auto id = m_next_id++;
        m_resources.emplace(id, std::move(resource));
        return id;
    }

    // The resource if it exists and is a T.
    template <class T>
    T* get(std::uint32_t id) const {
        auto it = m_resources.find(id);
        return it == m_resources.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }

    bool close(std::uint32_t id) { return m_resources.erase(id) > 0; }
    std::size_t size() const { return m_resources.size(); }

private:
    std::map<std::uint32_t, std::unique_ptr<Resource>> m_resources;
    std::uint32_t m_next_id = 1;
};

}  // namespace frelt
