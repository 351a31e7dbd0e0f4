// A small window that drags the files named on its command line: press the
// first button in it, move the pointer onto another window and release.
#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace {

struct Files {
    std::vector<std::string> uris;
    std::vector<gchar*> list;
};

void on_drag_data_get(GtkWidget* /*widget*/, GdkDragContext* /*context*/, GtkSelectionData* data,
                      guint /*info*/, guint /*time*/, gpointer files) {
    gtk_selection_data_set_uris(data, static_cast<Files*>(files)->list.data());
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    Files files;
    for (int i = 1; i < argc; ++i) {
        gchar* uri = g_filename_to_uri(argv[i], nullptr, nullptr);
        files.uris.emplace_back(uri != nullptr ? uri : "");
        g_free(uri);
    }
    for (auto& uri : files.uris) {
        files.list.push_back(uri.data());
    }
    files.list.push_back(nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag-source");
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* area = gtk_event_box_new();
    GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};  // NOLINT: GTK's field
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(on_drag_data_get), &files);
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
