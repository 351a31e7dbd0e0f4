#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "glib_handles.hpp"

namespace frelt::gtk {

// Opens the web inspector on the keys WebKitGTK's browsers use for it,
// Ctrl+Shift+I and F12; WebKitGTK itself binds none. Made only for a window
// whose developer tools are on, so with them off the keys reach the page.
class InspectorKeys {
public:
    explicit InspectorKeys(WebKitWebView* view);
    InspectorKeys(const InspectorKeys&) = delete;
    InspectorKeys& operator=(const InspectorKeys&) = delete;
    ~InspectorKeys() = default;

    static bool opens_inspector(guint keyval, GdkModifierType state);

private:
    static gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer self);

    WebKitWebView* m_view;
    SignalConnection m_key_signal;
};

}  // namespace frelt::gtk
