#pragma once

#include <gio/gio.h>

#include <type_traits>

namespace frelt::gtk {

// Nothing may unwind into GLib's frames (its C code cannot pass an exception
// on). `guarded<&f>` is `f` behind a catch: a callback that throws has done
// nothing more, and returns its type's zero (for a source: removed). A method
// call it has not answered yet is left to its caller's timeout, since whether
// it was answered cannot be told afterwards.
template <auto Callback>
struct Guarded;

template <class R, class... Args, R (*Callback)(Args...)>
struct Guarded<Callback> {
    static R call(Args... args) noexcept {
        try {
            return Callback(args...);
        } catch (...) {
            if constexpr (!std::is_void_v<R>) {
                return R{};
            }
        }
    }
};

template <auto Callback>
inline constexpr auto guarded = &Guarded<Callback>::call;

// A property getter of a GDBusInterfaceVTable behind a catch: a getter that
// throws answers the property's read with an error.
template <GVariant* (*Getter)(GDBusConnection*, const char*, const char*, const char*, const char*,
                              GError**, gpointer)>
GVariant* guarded_property(GDBusConnection* connection, const char* sender, const char* path,
                           const char* interface, const char* property, GError** error,
                           gpointer self) noexcept {
    try {
        return Getter(connection, sender, path, interface, property, error, self);
    } catch (...) {
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "the property `%s` failed", property);
        return nullptr;
    }
}

}  // namespace frelt::gtk
