#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "../core/host.hpp"
#include "glib_handles.hpp"

namespace frelt::gtk {

// The shell's own handling of files dragged onto a web view. It takes the drop
// away from the web view (so a dropped file is never opened or navigated to)
// and reports each step to the host: enter with the paths, over, drop with the
// paths, leave.
class DropHandler {
public:
    DropHandler(Host& host, GtkWidget* view, std::string label);
    DropHandler(const DropHandler&) = delete;
    DropHandler& operator=(const DropHandler&) = delete;
    ~DropHandler();

private:
    enum class Stage { outside, entering, inside, dropping };

    static gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                              guint time, gpointer self);
    static void on_leave(GtkWidget* widget, GdkDragContext* context, guint time, gpointer self);
    static gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                            gpointer self);
    static void on_data(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                        GtkSelectionData* data, guint info, guint time, gpointer self);
    static gboolean on_leave_settled(gpointer self);

    PhysicalPosition position(gint x, gint y) const;
    // Hands one step to the host, at the last pointer position.
    void report(DragEvent::Kind kind, std::vector<std::string> paths = {});

    Host& m_host;
    GtkWidget* m_view;
    std::string m_label;
    Stage m_stage = Stage::outside;
    bool m_entered = false;  // drag-enter was raised for the current drag
    gint m_x = 0;
    gint m_y = 0;
    GSourceId m_pending_leave;
    std::vector<SignalConnection> m_signals;
};

}  // namespace frelt::gtk
