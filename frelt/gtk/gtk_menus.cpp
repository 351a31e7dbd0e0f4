#include "gtk_menus.hpp"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "gtk_runtime.hpp"
#include "gtk_window.hpp"

namespace frelt::gtk {

void GtkMenus::attach(Host& host) {
    m_host = &host;
}

GtkWebviewWindow* GtkMenus::window(std::string_view label) {
    for (auto* window : m_runtime.windows()) {
        if (window->label() == label) {
            return dynamic_cast<GtkWebviewWindow*>(window);
        }
    }
    return nullptr;
}

std::shared_ptr<ItemChosen> GtkMenus::reporter(std::string window_label) {
    Host* host = m_host;
    return std::make_shared<ItemChosen>([host, label = std::move(window_label)](std::uint32_t key) {
        if (host != nullptr) {
            host->on_menu_item(label, key);
        }
    });
}

Result<void> GtkMenus::set_window_menu(std::string_view window_label, const MenuView* menu) {
    auto* target = window(window_label);
    if (target == nullptr) {
        return {};
    }
    if (menu == nullptr) {
        target->set_menu_bar(nullptr, nullptr);
        return {};
    }
    auto accelerators = GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
    GtkWidget* bar = gtk_menu_bar_new();
    fill_menu(GTK_MENU_SHELL(bar), menu->items, accelerators.get(),
              reporter(std::string(window_label)));
    target->set_menu_bar(bar, accelerators.get());
    return {};
}

Result<void> GtkMenus::update_window_menu(std::string_view window_label,
                                          std::span<const MenuItemChange> changes) {
    auto* target = window(window_label);
    if (target == nullptr || target->menu_bar() == nullptr) {
        return {};
    }
    if (!update_menu(GTK_MENU_SHELL(target->menu_bar()), changes)) {
        return Error{"the window's menu bar does not hold the items being changed"};
    }
    return {};
}

void GtkMenus::close_popup() {
    if (m_popup) {
        gtk_widget_destroy(m_popup.get());
        m_popup = {};
    }
}

Result<void> GtkMenus::popup_menu(std::string_view window_label, const MenuView& menu,
                                  std::optional<PhysicalPosition> position) {
    auto* target = window(window_label);
    if (target == nullptr) {
        return Error{"there is no window labelled `" + std::string(window_label) + "`"};
    }
    close_popup();
    GtkWidget* popup = gtk_menu_new();
    m_popup = GObjectPtr<GtkWidget>::retain(popup);
    fill_menu(GTK_MENU_SHELL(popup), menu.items, nullptr, reporter(std::string(window_label)));
    gtk_widget_show_all(popup);
    auto* view = GTK_WIDGET(target->view());
    gtk_menu_attach_to_widget(GTK_MENU(popup), view, nullptr);
    GdkWindow* surface = gtk_widget_get_window(view);
    if (surface == nullptr) {
        return Error{"the window is not shown yet"};
    }
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(view));
    GdkRectangle at{0, 0, 1, 1};
    if (position) {
        // The page's coordinates start at the web view's corner.
        GtkAllocation allocation{};
        gtk_widget_get_allocation(view, &allocation);
        const bool own_surface = gtk_widget_get_has_window(view) != FALSE;
        at.x = position->x + (own_surface ? 0 : allocation.x);
        at.y = position->y + (own_surface ? 0 : allocation.y);
    } else {
        gdk_window_get_device_position(surface, gdk_seat_get_pointer(seat), &at.x, &at.y, nullptr);
    }
    // The page asked, not a click GTK saw: the menu needs a press to grab with.
    auto trigger = GdkEventPtr::adopt(gdk_event_new(GDK_BUTTON_PRESS));
    trigger->button.window = GDK_WINDOW(g_object_ref(surface));
    // With the time of now, the release of the button that made the page ask
    // is taken as part of the opening click instead of closing the menu.
    trigger->button.time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_WINDOW(surface)) {
        trigger->button.time = gdk_x11_get_server_time(surface);
    }
#endif
    gdk_event_set_device(trigger.get(), gdk_seat_get_pointer(seat));
    gtk_menu_popup_at_rect(GTK_MENU(popup), surface, &at, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, trigger.get());
    return {};
}

Result<void> GtkMenus::set_tray(std::uint32_t key, const TrayView& tray) {
    auto found = m_trays.find(key);
    if (found == m_trays.end()) {
        // The application's identifier and the page's id: the same icon in every run.
        auto id = m_host->context().config.identifier + "-" + tray.id;
        FRELT_TRY(auto item, StatusNotifierItem::create(key, std::move(id), reporter(""), m_host));
        found = m_trays.emplace(key, std::move(item)).first;
    }
    found->second->show(tray);
    return {};
}

void GtkMenus::remove_tray(std::uint32_t key) {
    m_trays.erase(key);
}

void GtkMenus::perform(std::string_view window_label, PredefinedItem item) {
    auto* target = window(window_label);
    if (target == nullptr) {
        return;
    }
    auto* view = target->view();
    auto* toplevel = target->toplevel();
    auto edit = [view](const char* command) {
        webkit_web_view_execute_editing_command(view, command);
    };
    auto state = [toplevel] {
        GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(toplevel));
        return surface == nullptr ? GdkWindowState{} : gdk_window_get_state(surface);
    };
    switch (item) {
        case PredefinedItem::copy:
            edit(WEBKIT_EDITING_COMMAND_COPY);
            break;
        case PredefinedItem::cut:
            edit(WEBKIT_EDITING_COMMAND_CUT);
            break;
        case PredefinedItem::paste:
            edit(WEBKIT_EDITING_COMMAND_PASTE);
            break;
        case PredefinedItem::select_all:
            edit(WEBKIT_EDITING_COMMAND_SELECT_ALL);
            break;
        case PredefinedItem::undo:
            edit(WEBKIT_EDITING_COMMAND_UNDO);
            break;
        case PredefinedItem::redo:
            edit(WEBKIT_EDITING_COMMAND_REDO);
            break;
        case PredefinedItem::minimize:
            gtk_window_iconify(toplevel);
            break;
        case PredefinedItem::maximize:
            if (gtk_window_is_maximized(toplevel) != FALSE) {
                gtk_window_unmaximize(toplevel);
            } else {
                gtk_window_maximize(toplevel);
            }
            break;
        case PredefinedItem::fullscreen:
            if ((state() & GDK_WINDOW_STATE_FULLSCREEN) != 0) {
                gtk_window_unfullscreen(toplevel);
            } else {
                gtk_window_fullscreen(toplevel);
            }
            break;
        case PredefinedItem::close_window:
            gtk_window_close(toplevel);
            break;
        case PredefinedItem::separator:
        case PredefinedItem::quit:  // the core ends the loop itself
            break;
    }
}

}  // namespace frelt::gtk
