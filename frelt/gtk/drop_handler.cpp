#include "drop_handler.hpp"

#include <array>
#include <utility>

namespace frelt::gtk {

namespace {

GdkAtom uri_list() {
    return gdk_atom_intern_static_string("text/uri-list");
}

std::vector<std::string> paths_of(GtkSelectionData* data) {
    std::vector<std::string> paths;
    auto uris = GStrvPtr::adopt(gtk_selection_data_get_uris(data));
    for (gchar** uri = uris.get(); uri != nullptr && *uri != nullptr; ++uri) {
        if (auto path = GCharPtr::adopt(g_filename_from_uri(*uri, nullptr, nullptr))) {
            paths.emplace_back(path.get());
        }
    }
    return paths;
}

}  // namespace

DropHandler::DropHandler(Host& host, GtkWidget* view, std::string label)
    : m_host(host), m_view(view), m_label(std::move(label)) {
    std::array<GtkTargetEntry, 1> targets{
        {{const_cast<gchar*>("text/uri-list"), 0, 0}}};  // NOLINT: GTK's field is not const
    // No GTK_DEST_DEFAULT_* flags: the handlers below answer every step
    // themselves (the defaults would deliver a drop twice).
    gtk_drag_dest_set(view, static_cast<GtkDestDefaults>(0), targets.data(), targets.size(),
                      GDK_ACTION_COPY);
    m_signals.push_back(
        connect_signal(view, "drag-motion", G_CALLBACK(&DropHandler::on_motion), this));
    m_signals.push_back(
        connect_signal(view, "drag-leave", G_CALLBACK(&DropHandler::on_leave), this));
    m_signals.push_back(connect_signal(view, "drag-drop", G_CALLBACK(&DropHandler::on_drop), this));
    m_signals.push_back(
        connect_signal(view, "drag-data-received", G_CALLBACK(&DropHandler::on_data), this));
}

DropHandler::~DropHandler() = default;

PhysicalPosition DropHandler::position(gint x, gint y) const {
    // Physical pixels, like every position the shell reports.
    const int scale = gtk_widget_get_scale_factor(m_view);
    return {x * scale, y * scale};
}

void DropHandler::report(DragEvent::Kind kind, std::vector<std::string> paths) {
    m_host.on_drag(m_label, {kind, std::move(paths), position(m_x, m_y)});
}

gboolean DropHandler::on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                                guint time, gpointer self) {
    auto& handler = *static_cast<DropHandler*>(self);
    handler.m_x = x;
    handler.m_y = y;
    if (handler.m_pending_leave) {
        // A leave followed at once by motion is the same drag still inside.
        handler.m_pending_leave.reset();
    }
    switch (handler.m_stage) {
        case Stage::outside:
            // The paths come with the data, which is asked for once per drag.
            handler.m_stage = Stage::entering;
            gtk_drag_get_data(widget, context, uri_list(), time);
            break;
        case Stage::inside:
            handler.report(DragEvent::Kind::over);
            break;
        case Stage::entering:
        case Stage::dropping:
            break;
    }
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;
}

void DropHandler::on_leave(GtkWidget* widget, GdkDragContext* /*context*/, guint /*time*/,
                           gpointer self) {
    auto& handler = *static_cast<DropHandler*>(self);
    // GTK raises a leave just before every drop; the leave counts only if no
    // drop follows within this turn of the main loop.
    handler.m_pending_leave = GSourceId::adopt(g_idle_add(&DropHandler::on_leave_settled, self));
    // The web view's own handling never sees this drag.
    g_signal_stop_emission_by_name(widget, "drag-leave");
}

gboolean DropHandler::on_leave_settled(gpointer self) {
    auto& handler = *static_cast<DropHandler*>(self);
    handler.m_pending_leave.detach();
    if (handler.m_stage != Stage::outside) {
        handler.m_stage = Stage::outside;
        handler.m_entered = false;
        handler.report(DragEvent::Kind::leave);
    }
    return G_SOURCE_REMOVE;
}

gboolean DropHandler::on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                              guint time, gpointer self) {
    auto& handler = *static_cast<DropHandler*>(self);
    handler.m_pending_leave.reset();
    handler.m_x = x;
    handler.m_y = y;
    handler.m_stage = Stage::dropping;
    gtk_drag_get_data(widget, context, uri_list(), time);
    return TRUE;
}

void DropHandler::on_data(GtkWidget* widget, GdkDragContext* context, gint /*x*/, gint /*y*/,
                          GtkSelectionData* data, guint /*info*/, guint time, gpointer self) {
    auto& handler = *static_cast<DropHandler*>(self);
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    auto paths = paths_of(data);
    switch (handler.m_stage) {
        case Stage::entering:
            handler.m_stage = Stage::inside;
            handler.m_entered = true;
            handler.report(DragEvent::Kind::enter, std::move(paths));
            break;
        case Stage::dropping:
            handler.m_stage = Stage::outside;
            if (!handler.m_entered) {
                // Dropped before the paths of the entering drag arrived.
                handler.report(DragEvent::Kind::enter, paths);
            }
            handler.m_entered = false;
            handler.report(DragEvent::Kind::drop, std::move(paths));
            // Nothing was moved or deleted at the source.
            gtk_drag_finish(context, TRUE, FALSE, time);
            break;
        case Stage::outside:
        case Stage::inside:
            break;
    }
}

}  // namespace frelt::gtk
