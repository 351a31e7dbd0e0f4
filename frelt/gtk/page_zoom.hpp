#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "glib_handles.hpp"

namespace frelt::gtk {

// Keeps a web view's zoom at the one asked for, whatever the desktop's text
// scaling. WebKitGTK multiplies the zoom level it is given by the screen's
// resolution over 96 dpi, which GDK_DPI_SCALE (the desktop's "large text")
// raises: at 1.5 every page was drawn half as large again and an 800 by 600
// window showed 533 by 400 CSS pixels. The level given is the wanted zoom over
// that factor, set again whenever the resolution changes.
class PageZoom {
public:
    PageZoom(WebKitWebView* view, double wanted);
    PageZoom(const PageZoom&) = delete;
    PageZoom& operator=(const PageZoom&) = delete;
    ~PageZoom() = default;

private:
    static void on_resolution(GdkScreen* screen, GParamSpec* spec, gpointer self);
    void apply();

    WebKitWebView* m_view;
    double m_wanted;
    SignalConnection m_resolution_signal;
};

}  // namespace frelt::gtk
