#include "tray_menu.hpp"

#include <libdbusmenu-glib/menuitem.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "../core/menu/mnemonic.hpp"
#include "guarded_callback.hpp"
#include "tray_pixmap.hpp"

namespace frelt::gtk {
namespace {

using MenuitemPtr = GObjectPtr<DbusmenuMenuitem>;

// Every property this menu sets but the icon; one missing from an entry's
// set is removed.
constexpr std::array<const char*, 7> k_properties{
    DBUSMENU_MENUITEM_PROP_TYPE,         DBUSMENU_MENUITEM_PROP_LABEL,
    DBUSMENU_MENUITEM_PROP_ENABLED,      DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE,
    DBUSMENU_MENUITEM_PROP_TOGGLE_STATE, DBUSMENU_MENUITEM_PROP_CHILD_DISPLAY,
    DBUSMENU_MENUITEM_PROP_SHORTCUT,
};

const char* modifier_name(std::uint8_t bit) {
    switch (bit) {
        case k_modifier_ctrl:
            return "Control";
        case k_modifier_shift:
            return "Shift";
        case k_modifier_alt:
            return "Alt";
        default:
            return "Super";
    }
}

GVariant* shortcut(const Accelerator& accelerator) {
    const auto keys = dbusmenu_shortcut(accelerator);
    if (keys.empty()) {
        return nullptr;
    }
    GVariantBuilder combination;
    g_variant_builder_init(&combination, G_VARIANT_TYPE("as"));
    for (const auto& key : keys) {
        g_variant_builder_add(&combination, "s", key.c_str());
    }
    GVariantBuilder all;
    g_variant_builder_init(&all, G_VARIANT_TYPE("aas"));
    g_variant_builder_add_value(&all, g_variant_builder_end(&combination));
    return g_variant_builder_end(&all);
}

// The protocol's icon-data: the bytes of a PNG file, no larger than a menu
// can use.
GVariant* png_bytes(const RgbaImage& image) {
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(pixbuf_fitting(image, k_max_tray_menu_icon_side));
    if (!pixbuf) {
        return nullptr;
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    if (gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", nullptr, nullptr) == FALSE) {
        return nullptr;
    }
    return g_variant_new_from_data(G_VARIANT_TYPE("ay"), buffer, size, TRUE, g_free, buffer);
}

std::map<std::string, GVariantRef> wanted_properties(const MenuEntry& entry) {
    std::map<std::string, GVariantRef> props;
    auto put = [&props](const char* name, GVariant* value) {
        if (value != nullptr) {
            props[name] = GVariantRef::adopt(g_variant_ref_sink(value));
        }
    };
    if (entry.kind == MenuItemKind::separator || entry.predefined == PredefinedItem::separator) {
        put(DBUSMENU_MENUITEM_PROP_TYPE, g_variant_new_string("separator"));
        return props;
    }
    put(DBUSMENU_MENUITEM_PROP_LABEL, g_variant_new_string(dbusmenu_label(entry.text).c_str()));
    put(DBUSMENU_MENUITEM_PROP_ENABLED, g_variant_new_boolean(entry.enabled ? TRUE : FALSE));
    if (entry.kind == MenuItemKind::check) {
        put(DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE,
            g_variant_new_string(DBUSMENU_MENUITEM_TOGGLE_CHECK));
        put(DBUSMENU_MENUITEM_PROP_TOGGLE_STATE,
            g_variant_new_int32(entry.checked ? DBUSMENU_MENUITEM_TOGGLE_STATE_CHECKED
                                              : DBUSMENU_MENUITEM_TOGGLE_STATE_UNCHECKED));
    }
    if (entry.kind == MenuItemKind::submenu) {
        put(DBUSMENU_MENUITEM_PROP_CHILD_DISPLAY,
            g_variant_new_string(DBUSMENU_MENUITEM_CHILD_DISPLAY_SUBMENU));
    }
    if (entry.accelerator) {
        put(DBUSMENU_MENUITEM_PROP_SHORTCUT, shortcut(*entry.accelerator));
    }
    return props;
}

bool shows_icon(const MenuEntry& entry) {
    return entry.icon && entry.kind != MenuItemKind::separator &&
           entry.predefined != PredefinedItem::separator;
}

gint item_id(const MenuEntry& entry) {
    return static_cast<gint>(entry.key);
}

}  // namespace

// Sets what differs and removes what the entry no longer has; an unchanged
// property sends nothing. An icon is made into a PNG file only when the
// item shows another image than before, and once per image in a change.
void TrayMenu::update_properties(DbusmenuMenuitem* item, const MenuEntry& entry) {
    if (shows_icon(entry)) {
        auto before = m_icons.find(item_id(entry));
        const bool same =
            before != m_icons.end() && before->second == entry.icon &&
            dbusmenu_menuitem_property_exist(item, DBUSMENU_MENUITEM_PROP_ICON_DATA) != FALSE;
        if (!same) {
            auto [made, fresh] = m_made_icons.try_emplace(entry.icon.get());
            if (fresh) {
                if (GVariant* png = png_bytes(*entry.icon)) {
                    made->second = GVariantRef::adopt(g_variant_ref_sink(png));
                }
            }
            if (made->second) {
                dbusmenu_menuitem_property_set_variant(item, DBUSMENU_MENUITEM_PROP_ICON_DATA,
                                                       made->second.get());
            } else {
                dbusmenu_menuitem_property_remove(item, DBUSMENU_MENUITEM_PROP_ICON_DATA);
            }
        }
        m_next_icons.emplace(item_id(entry), entry.icon);
    } else if (dbusmenu_menuitem_property_exist(item, DBUSMENU_MENUITEM_PROP_ICON_DATA) != FALSE) {
        dbusmenu_menuitem_property_remove(item, DBUSMENU_MENUITEM_PROP_ICON_DATA);
    }
    const auto wanted = wanted_properties(entry);
    for (const char* name : k_properties) {
        auto found = wanted.find(name);
        if (found == wanted.end()) {
            if (dbusmenu_menuitem_property_exist(item, name) != FALSE) {
                dbusmenu_menuitem_property_remove(item, name);
            }
            continue;
        }
        GVariant* now = dbusmenu_menuitem_property_get_variant(item, name);
        if (now == nullptr || g_variant_equal(now, found->second.get()) == FALSE) {
            dbusmenu_menuitem_property_set_variant(item, name, found->second.get());
        }
    }
}

std::vector<std::string> dbusmenu_shortcut(const Accelerator& accelerator) {
    const guint key = accelerator_keyval(accelerator.key);
    const char* name = key == 0 ? nullptr : gdk_keyval_name(gdk_keyval_to_lower(key));
    if (name == nullptr) {
        return {};
    }
    std::vector<std::string> keys;
    for (std::uint8_t bit : {k_modifier_ctrl, k_modifier_alt, k_modifier_shift, k_modifier_super}) {
        if ((accelerator.modifiers & bit) != 0) {
            keys.emplace_back(modifier_name(bit));
        }
    }
    keys.emplace_back(name);
    return keys;
}

std::string desktop_text(std::string_view text) {
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = [&](std::size_t at) {
            return i + at < text.size() ? static_cast<unsigned char>(text[i + at]) : 0U;
        };
        // C0 controls but the tab and the line feed, and DEL.
        if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F) {
            out += replacement;
            continue;
        }
        // C1 controls, U+0080 to U+009F.
        if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
            out += replacement;
            i += 1;
            continue;
        }
        // The bidi embeddings and overrides U+202A to U+202E, and the
        // isolates U+2066 to U+2069: each would turn the text around it.
        if (byte == 0xE2 && ((next(1) == 0x80 && next(2) >= 0xAA && next(2) <= 0xAE) ||
                             (next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9))) {
            out += replacement;
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string dbusmenu_label(std::string_view text) {
    return mnemonic_text(desktop_text(text), '_');
}

TrayMenu::TrayMenu(const std::string& object_path, std::shared_ptr<ItemChosen> chosen)
    : m_chosen(std::move(chosen)),
      m_root(MenuitemPtr::adopt(dbusmenu_menuitem_new_with_id(0))),
      m_server(GObjectPtr<DbusmenuServer>::adopt(dbusmenu_server_new(object_path.c_str()))) {
    dbusmenu_server_set_root(m_server.get(), m_root.get());
}

TrayMenu::~TrayMenu() {
    // Items may outlive the menu inside the library's queued work.
    dbusmenu_menuitem_foreach(
        m_root.get(),
        [](DbusmenuMenuitem* item, gpointer self) {
            g_signal_handlers_disconnect_by_data(item, self);
        },
        this);
}

void TrayMenu::show(const std::optional<MenuView>& menu) {
    static const std::vector<MenuEntry> none;
    sync_children(m_root.get(), menu ? menu->items : none);
    // Only the images items show now are held.
    m_icons = std::exchange(m_next_icons, {});
    m_made_icons.clear();
}

void TrayMenu::sync_children(DbusmenuMenuitem* parent, const std::vector<MenuEntry>& entries) {
    std::map<gint, DbusmenuMenuitem*> kept;
    std::map<gint, const MenuEntry*> wanted;
    for (const auto& entry : entries) {
        wanted.emplace(item_id(entry), &entry);
    }
    // A copy: deleting changes the parent's own list.
    std::vector<DbusmenuMenuitem*> current;
    for (GList* node = dbusmenu_menuitem_get_children(parent); node != nullptr; node = node->next) {
        current.push_back(static_cast<DbusmenuMenuitem*>(node->data));
    }
    for (auto* child : current) {
        const gint id = dbusmenu_menuitem_get_id(child);
        if (wanted.contains(id) && !kept.contains(id)) {
            kept.emplace(id, child);
        } else {
            g_signal_handlers_disconnect_by_data(child, this);
            dbusmenu_menuitem_child_delete(parent, child);
        }
    }
    guint position = 0;
    for (const auto& entry : entries) {
        DbusmenuMenuitem* child = nullptr;
        if (auto found = kept.find(item_id(entry)); found != kept.end()) {
            child = found->second;
            if (dbusmenu_menuitem_get_position(child, parent) != position) {
                dbusmenu_menuitem_child_reorder(parent, child, position);
            }
            update_properties(child, entry);
        } else {
            auto made = MenuitemPtr::adopt(dbusmenu_menuitem_new_with_id(item_id(entry)));
            child = made.get();
            update_properties(child, entry);
            g_signal_connect(child, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                             G_CALLBACK(guarded<&TrayMenu::on_activated>), this);
            dbusmenu_menuitem_child_add_position(parent, child, position);
        }
        sync_children(
            child, entry.kind == MenuItemKind::submenu ? entry.children : std::vector<MenuEntry>{});
        ++position;
    }
}

void TrayMenu::on_activated(DbusmenuMenuitem* item, guint /*timestamp*/, gpointer self) {
    auto& menu = *static_cast<TrayMenu*>(self);
    // An item chosen again before the page heard of it is told once.
    const auto key = static_cast<std::uint32_t>(dbusmenu_menuitem_get_id(item));
    if (std::find(menu.m_chosen_keys.begin(), menu.m_chosen_keys.end(), key) ==
        menu.m_chosen_keys.end()) {
        menu.m_chosen_keys.push_back(key);
    }
    if (!menu.m_delivery) {
        menu.m_delivery = GSourceId::adopt(g_idle_add(guarded<&TrayMenu::deliver>, self));
    }
}

gboolean TrayMenu::deliver(gpointer self) {
    auto& menu = *static_cast<TrayMenu*>(self);
    (void)menu.m_delivery.detach();
    // The chooser may end this menu: nothing of it is touched afterwards.
    auto keys = std::exchange(menu.m_chosen_keys, {});
    auto chosen = menu.m_chosen;
    for (auto key : keys) {
        (*chosen)(key);
    }
    return G_SOURCE_REMOVE;
}

}  // namespace frelt::gtk
