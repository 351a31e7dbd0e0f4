#pragma once

#include <glib.h>

#include <cstddef>
#include <string>
#include <utility>

namespace frelt::gtk {

// A GError owned until it is read; the message is copied out as text.
class GErrorPtr {
public:
    GErrorPtr() = default;
    GErrorPtr(const GErrorPtr&) = delete;
    GErrorPtr& operator=(const GErrorPtr&) = delete;
    ~GErrorPtr() { g_clear_error(&m_error); }

    GError** out() { return &m_error; }
    explicit operator bool() const { return m_error != nullptr; }
    std::string message() const { return m_error != nullptr ? m_error->message : "unknown error"; }

private:
    GError* m_error = nullptr;
};

// A string allocated by GLib, freed with g_free.
class GCharPtr {
public:
    explicit GCharPtr(char* text = nullptr) : m_text(text) {}
    GCharPtr(GCharPtr&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
    GCharPtr& operator=(GCharPtr&& other) noexcept {
        std::swap(m_text, other.m_text);
        return *this;
    }
    GCharPtr(const GCharPtr&) = delete;
    GCharPtr& operator=(const GCharPtr&) = delete;
    ~GCharPtr() { g_free(m_text); }

    const char* get() const { return m_text; }
    explicit operator bool() const { return m_text != nullptr; }

private:
    char* m_text = nullptr;
};

// A GBytes copy of some bytes, unreferenced when done.
class GBytesPtr {
public:
    GBytesPtr(const void* data, std::size_t size) : m_bytes(g_bytes_new(data, size)) {}
    GBytesPtr(const GBytesPtr&) = delete;
    GBytesPtr& operator=(const GBytesPtr&) = delete;
    ~GBytesPtr() { g_bytes_unref(m_bytes); }

    GBytes* get() const { return m_bytes; }

private:
    GBytes* m_bytes;
};

// A main-loop source by id, removed when the owner goes away or re-arms it.
class GSourceId {
public:
    GSourceId() = default;
    explicit GSourceId(guint id) : m_id(id) {}
    GSourceId(GSourceId&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    GSourceId& operator=(GSourceId&& other) noexcept {
        if (this != &other) {
            reset();
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    GSourceId(const GSourceId&) = delete;
    GSourceId& operator=(const GSourceId&) = delete;
    ~GSourceId() { reset(); }

    explicit operator bool() const { return m_id != 0; }

    void reset() {
        if (auto id = std::exchange(m_id, 0); id != 0) {
            g_source_remove(id);
        }
    }
    // The source removed itself (its callback returned G_SOURCE_REMOVE).
    void forget() { m_id = 0; }

private:
    guint m_id = 0;
};

}  // namespace frelt::gtk

namespace frelt::gtk {

// The main loop the runtime runs.
class MainLoop {
public:
    MainLoop() : m_loop(g_main_loop_new(nullptr, FALSE)) {}
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;
    ~MainLoop() { g_main_loop_unref(m_loop); }

    void run() { g_main_loop_run(m_loop); }
    void quit() { g_main_loop_quit(m_loop); }

private:
    GMainLoop* m_loop;
};

}  // namespace frelt::gtk
