#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>

#include "../core/host.hpp"
#include "../core/menu/menu_view.hpp"
#include "glib_handles.hpp"
#include "menu_widgets.hpp"
#include "status_notifier.hpp"

namespace frelt::gtk {

using GdkEventPtr = Handle<FreeTraits<GdkEvent, gdk_event_free>>;

class GtkRuntime;
class GtkWebviewWindow;

// Menus on GTK: a menu bar above a window's web view, context menus at a
// point of the web view, and tray icons as StatusNotifierItems.
class GtkMenus final : public MenuBackend {
public:
    explicit GtkMenus(GtkRuntime& runtime) : m_runtime(runtime) {}
    void attach(Host& host);

    Result<void> set_window_menu(std::string_view window_label, const MenuView* menu) override;
    Result<void> update_window_menu(std::string_view window_label,
                                    std::span<const MenuItemChange> changes) override;
    Result<void> popup_menu(std::string_view window_label, const MenuView& menu,
                            std::optional<PhysicalPosition> position) override;
    void close_popup() override;
    Result<void> set_tray(std::uint32_t key, const TrayView& tray) override;
    void remove_tray(std::uint32_t key) override;
    void perform(std::string_view window_label, PredefinedItem item) override;

private:
    GtkWebviewWindow* window(std::string_view label);
    std::shared_ptr<ItemChosen> reporter(std::string window_label);

    GtkRuntime& m_runtime;
    Host* m_host = nullptr;
    // The open context menu; replaced by the next.
    GObjectPtr<GtkWidget> m_popup;
    std::map<std::uint32_t, std::unique_ptr<StatusNotifierItem>> m_trays;
};

}  // namespace frelt::gtk
