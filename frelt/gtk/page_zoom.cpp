#include "page_zoom.hpp"

namespace frelt::gtk {

namespace {

// The resolution at which WebKitGTK leaves the zoom level as given.
constexpr double plain_dpi = 96.0;

}  // namespace

PageZoom::PageZoom(WebKitWebView* view, double wanted) : m_view(view), m_wanted(wanted) {
    apply();
    m_resolution_signal =
        connect_signal(gtk_widget_get_screen(GTK_WIDGET(view)), "notify::resolution",
                       G_CALLBACK(&PageZoom::on_resolution), this);
}

void PageZoom::on_resolution(GdkScreen* /*screen*/, GParamSpec* /*spec*/, gpointer self) {
    static_cast<PageZoom*>(self)->apply();
}

void PageZoom::apply() {
    // A screen without a resolution of its own (-1) is taken at 96 dpi, as
    // WebKitGTK takes it.
    const double dpi = gdk_screen_get_resolution(gtk_widget_get_screen(GTK_WIDGET(m_view)));
    const double factor = dpi > 0 ? dpi / plain_dpi : 1.0;
    webkit_web_view_set_zoom_level(m_view, m_wanted / factor);
}

}  // namespace frelt::gtk
