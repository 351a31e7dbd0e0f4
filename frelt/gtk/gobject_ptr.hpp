#pragma once

#include <glib-object.h>

#include <utility>

namespace frelt::gtk {

// Owns one reference to a GObject and drops it with g_object_unref.
// adopt() takes over a reference the caller already holds (a "transfer full"
// return); retain() adds a reference of its own (a "transfer none" return).
template <class T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
    static GObjectPtr retain(T* object) {
        if (object != nullptr) {
            g_object_ref(object);
        }
        return GObjectPtr(object);
    }

    GObjectPtr(GObjectPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    ~GObjectPtr() { reset(); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void reset() {
        if (auto* object = std::exchange(m_object, nullptr); object != nullptr) {
            g_object_unref(object);
        }
    }

private:
    explicit GObjectPtr(T* object) : m_object(object) {}

    T* m_object = nullptr;
};

}  // namespace frelt::gtk
