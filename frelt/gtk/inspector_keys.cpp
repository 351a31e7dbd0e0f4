#include "inspector_keys.hpp"

namespace frelt::gtk {

InspectorKeys::InspectorKeys(WebKitWebView* view)
    : m_view(view),
      m_key_signal(connect_signal(view, "key-press-event", G_CALLBACK(&InspectorKeys::on_key_press),
                                  this)) {}

bool InspectorKeys::opens_inspector(guint keyval, GdkModifierType state) {
    const auto held = state & gtk_accelerator_get_default_mod_mask();
    const guint key = gdk_keyval_to_lower(keyval);
    return (key == GDK_KEY_i && held == (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) ||
           (key == GDK_KEY_F12 && held == 0);
}

gboolean InspectorKeys::on_key_press(GtkWidget* /*widget*/, GdkEventKey* event, gpointer self) {
    auto& keys = *static_cast<InspectorKeys*>(self);
    if (!opens_inspector(event->keyval, static_cast<GdkModifierType>(event->state))) {
        return FALSE;
    }
    webkit_web_inspector_show(webkit_web_view_get_inspector(keys.m_view));
    return TRUE;
}

}  // namespace frelt::gtk
