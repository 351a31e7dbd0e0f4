#include "menu_widgets.hpp"

#include <utility>

#include "../core/menu/mnemonic.hpp"
#include "glib_handles.hpp"

namespace frelt::gtk {
namespace {

GdkModifierType modifiers(std::uint8_t mask) {
    int out = 0;
    if ((mask & k_modifier_ctrl) != 0) {
        out |= GDK_CONTROL_MASK;
    }
    if ((mask & k_modifier_shift) != 0) {
        out |= GDK_SHIFT_MASK;
    }
    if ((mask & k_modifier_alt) != 0) {
        out |= GDK_MOD1_MASK;
    }
    if ((mask & k_modifier_super) != 0) {
        out |= GDK_SUPER_MASK;
    }
    return static_cast<GdkModifierType>(out);
}

struct Report {
    std::shared_ptr<ItemChosen> chosen;
    std::uint32_t key = 0;
};

gboolean deliver(gpointer data) {
    const auto& report = *static_cast<Report*>(data);
    (*report.chosen)(report.key);
    return G_SOURCE_REMOVE;
}

void on_activate(GtkMenuItem* /*item*/, gpointer data) {
    const auto& report = *static_cast<Report*>(data);
    g_idle_add_full(G_PRIORITY_DEFAULT, deliver, new Report(report),
                    [](gpointer copy) { delete static_cast<Report*>(copy); });
}

// The page's "&" mnemonic in GTK's syntax, its underscores kept literal.
std::string gtk_label_text(const MenuEntry& entry) {
    return mnemonic_text(entry.text, '_');
}

GtkWidget* labelled_item(const MenuEntry& entry) {
    const auto text = gtk_label_text(entry);
    if (entry.kind == MenuItemKind::check) {
        GtkWidget* item = gtk_check_menu_item_new_with_mnemonic(text.c_str());
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked ? TRUE : FALSE);
        return item;
    }
    if (entry.kind == MenuItemKind::icon && entry.icon) {
        // An image beside the text: GTK 3's image menu item is deprecated.
        GtkWidget* item = gtk_menu_item_new();
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        auto full = GObjectPtr<GdkPixbuf>::adopt(pixbuf_from_rgba(*entry.icon));
        auto small = GObjectPtr<GdkPixbuf>::adopt(
            gdk_pixbuf_scale_simple(full.get(), 16, 16, GDK_INTERP_BILINEAR));
        gtk_container_add(GTK_CONTAINER(box), gtk_image_new_from_pixbuf(small.get()));
        GtkWidget* label = gtk_accel_label_new("");
        gtk_label_set_text_with_mnemonic(GTK_LABEL(label), text.c_str());
        gtk_label_set_mnemonic_widget(GTK_LABEL(label), item);
        gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
        gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
        gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(item), box);
        return item;
    }
    return gtk_menu_item_new_with_mnemonic(text.c_str());
}

// The label of an item labelled_item made: its child, or inside its box.
GtkLabel* item_label(GtkWidget* item) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
    if (child == nullptr) {
        return nullptr;
    }
    if (GTK_IS_LABEL(child)) {
        return GTK_LABEL(child);
    }
    GtkLabel* found = nullptr;
    if (GTK_IS_CONTAINER(child)) {
        GList* parts = gtk_container_get_children(GTK_CONTAINER(child));
        for (GList* part = parts; part != nullptr && found == nullptr; part = part->next) {
            if (GTK_IS_LABEL(part->data)) {
                found = GTK_LABEL(part->data);
            }
        }
        g_list_free(parts);
    }
    return found;
}

GtkWidget* nth_item(GtkMenuShell* shell, std::size_t position) {
    GList* items = gtk_container_get_children(GTK_CONTAINER(shell));
    auto* found = static_cast<GtkWidget*>(g_list_nth_data(items, static_cast<guint>(position)));
    g_list_free(items);
    return found;
}

GtkWidget* item_at(GtkMenuShell* bar, const std::vector<std::size_t>& path) {
    GtkWidget* item = nullptr;
    GtkMenuShell* shell = bar;
    for (auto position : path) {
        if (shell == nullptr) {
            return nullptr;
        }
        item = nth_item(shell, position);
        if (item == nullptr || !GTK_IS_MENU_ITEM(item)) {
            return nullptr;
        }
        GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item));
        shell = submenu == nullptr ? nullptr : GTK_MENU_SHELL(submenu);
    }
    return item;
}

}  // namespace

namespace {

guint named_keyval(NamedKey key) {
    switch (key) {
        case NamedKey::enter:
            return GDK_KEY_Return;
        case NamedKey::escape:
            return GDK_KEY_Escape;
        case NamedKey::space:
            return GDK_KEY_space;
        case NamedKey::tab:
            return GDK_KEY_Tab;
        case NamedKey::backspace:
            return GDK_KEY_BackSpace;
        case NamedKey::delete_key:
            return GDK_KEY_Delete;
        case NamedKey::insert:
            return GDK_KEY_Insert;
        case NamedKey::home:
            return GDK_KEY_Home;
        case NamedKey::end:
            return GDK_KEY_End;
        case NamedKey::page_up:
            return GDK_KEY_Page_Up;
        case NamedKey::page_down:
            return GDK_KEY_Page_Down;
        case NamedKey::up:
            return GDK_KEY_Up;
        case NamedKey::down:
            return GDK_KEY_Down;
        case NamedKey::left:
            return GDK_KEY_Left;
        case NamedKey::right:
            return GDK_KEY_Right;
        case NamedKey::plus:
            return GDK_KEY_plus;
        case NamedKey::minus:
            return GDK_KEY_minus;
        case NamedKey::comma:
            return GDK_KEY_comma;
        case NamedKey::period:
            return GDK_KEY_period;
        case NamedKey::slash:
            return GDK_KEY_slash;
    }
    return 0;
}

}  // namespace

guint accelerator_keyval(const Key& key) {
    switch (key.kind) {
        case Key::Kind::letter:
        case Key::Kind::digit:
            return gdk_unicode_to_keyval(static_cast<guint32>(g_ascii_tolower(key.symbol)));
        case Key::Kind::function:
            return GDK_KEY_F1 + key.number - 1;  // GDK numbers F1..F35 in a row
        case Key::Kind::named:
            return named_keyval(key.named);
    }
    return 0;
}

GdkPixbuf* pixbuf_from_rgba(const RgbaImage& image) {
    auto bytes = GBytesRef::adopt(g_bytes_new(image.rgba.data(), image.rgba.size()));
    return gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                     static_cast<int>(image.width), static_cast<int>(image.height),
                                     static_cast<int>(image.width) * 4);
}

bool update_menu(GtkMenuShell* bar, std::span<const MenuItemChange> changes) {
    for (const auto& change : changes) {
        GtkWidget* item = item_at(bar, change.path);
        if (item == nullptr) {
            return false;
        }
        const auto& entry = change.entry;
        if (entry.kind != MenuItemKind::separator) {
            if (auto* label = item_label(item)) {
                gtk_label_set_text_with_mnemonic(label, gtk_label_text(entry).c_str());
            }
        }
        gtk_widget_set_sensitive(item, entry.enabled ? TRUE : FALSE);
        if (GTK_IS_CHECK_MENU_ITEM(item)) {
            // Setting the state activates the item: that is no choice of the user's.
            auto* check = GTK_CHECK_MENU_ITEM(item);
            const auto matched = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_FUNC);
            auto* handler = reinterpret_cast<gpointer>(&on_activate);
            g_signal_handlers_block_matched(item, matched, 0, 0, nullptr, handler, nullptr);
            gtk_check_menu_item_set_active(check, entry.checked ? TRUE : FALSE);
            g_signal_handlers_unblock_matched(item, matched, 0, 0, nullptr, handler, nullptr);
        }
    }
    return true;
}

void fill_menu(GtkMenuShell* shell, const std::vector<MenuEntry>& entries,
               GtkAccelGroup* accelerators, const std::shared_ptr<ItemChosen>& chosen) {
    for (const auto& entry : entries) {
        if (entry.kind == MenuItemKind::separator) {
            gtk_menu_shell_append(shell, gtk_separator_menu_item_new());
            continue;
        }
        GtkWidget* item = labelled_item(entry);
        gtk_widget_set_sensitive(item, entry.enabled ? TRUE : FALSE);
        if (entry.kind == MenuItemKind::submenu) {
            GtkWidget* submenu = gtk_menu_new();
            if (accelerators != nullptr) {
                gtk_menu_set_accel_group(GTK_MENU(submenu), accelerators);
            }
            fill_menu(GTK_MENU_SHELL(submenu), entry.children, accelerators, chosen);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
        } else {
            if (entry.accelerator && accelerators != nullptr) {
                if (guint key = accelerator_keyval(entry.accelerator->key); key != 0) {
                    gtk_widget_add_accelerator(item, "activate", accelerators, key,
                                               modifiers(entry.accelerator->modifiers),
                                               GTK_ACCEL_VISIBLE);
                }
            }
            g_signal_connect_data(
                item, "activate", G_CALLBACK(on_activate), new Report{chosen, entry.key},
                [](gpointer data, GClosure*) { delete static_cast<Report*>(data); },
                static_cast<GConnectFlags>(0));
        }
        gtk_menu_shell_append(shell, item);
    }
}

}  // namespace frelt::gtk
