#pragma once

#include <glib-object.h>

#include <string>

#include "../core/handle.hpp"

// Every GLib handle the backend keeps, as one alias of the core's Handle each.
namespace frelt::gtk {

template <class T>
struct GObjectTraits {
    using Value = T*;
    static T* add_ref(T* object) { return static_cast<T*>(g_object_ref(object)); }
    static void release(T* object) { g_object_unref(object); }
};
template <class T>
using GObjectPtr = Handle<GObjectTraits<T>>;

// Memory of GLib's allocator (strings above all), freed with g_free.
template <class T>
struct GFreeTraits {
    using Value = T*;
    static void release(T* memory) { g_free(memory); }
};
using GCharPtr = Handle<GFreeTraits<char>>;

using GErrorPtr = Handle<FreeTraits<GError, g_error_free>>;
using GStrvPtr = Handle<FreeTraits<gchar*, g_strfreev>>;
using GBytesRef = Handle<RefTraits<GBytes, g_bytes_ref, g_bytes_unref>>;
using GVariantRef = Handle<RefTraits<GVariant, g_variant_ref, g_variant_unref>>;
using GMainLoopRef = Handle<RefTraits<GMainLoop, g_main_loop_ref, g_main_loop_unref>>;

// A main-loop source by id, removed when the owner goes away or re-arms it.
// A source whose callback returned G_SOURCE_REMOVE is detach()ed instead.
struct GSourceTraits {
    using Value = guint;
    static void release(guint id) { g_source_remove(id); }
};
using GSourceId = Handle<GSourceTraits>;

// A source attached to a main context, destroyed (and its callback never run
// again) when the owner goes away. Destroying it from its own callback is fine.
struct AttachedSourceTraits {
    using Value = GSource*;
    static void release(GSource* source) {
        g_source_destroy(source);
        g_source_unref(source);
    }
};
using AttachedSource = Handle<AttachedSourceTraits>;

// Attaches a new source to the thread's main context and keeps it.
inline AttachedSource attach_source(GSource* source, GSourceFunc callback, gpointer data) {
    g_source_set_callback(source, callback, data, nullptr);
    g_source_attach(source, g_main_context_get_thread_default());
    return AttachedSource::adopt(source);
}

// One signal handler on one instance, disconnected when the owner goes away.
// The owner must not outlive the instance, but may outlive its handlers: an
// object that is disposed (a widget destroyed with its window, while a
// reference keeps it) drops every handler itself, and disconnecting one of
// them again is warned about.
struct SignalId {
    gpointer instance = nullptr;
    gulong id = 0;
    bool operator==(const SignalId&) const = default;
};
struct SignalTraits {
    using Value = SignalId;
    static void release(SignalId signal) {
        if (g_signal_handler_is_connected(signal.instance, signal.id) != FALSE) {
            g_signal_handler_disconnect(signal.instance, signal.id);
        }
    }
};
using SignalConnection = Handle<SignalTraits>;

inline SignalConnection connect_signal(gpointer instance, const char* signal, GCallback callback,
                                       gpointer data) {
    const gulong id = g_signal_connect(instance, signal, callback, data);
    return id != 0 ? SignalConnection::adopt({instance, id}) : SignalConnection();
}

// The message of an error an API wrote, or a stand-in when it wrote none.
inline std::string message_of(const GErrorPtr& error) {
    return error ? error->message : "unknown error";
}

}  // namespace frelt::gtk
