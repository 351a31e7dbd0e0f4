#pragma once

#include <libdbusmenu-glib/server.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/menu/menu_view.hpp"
#include "glib_handles.hpp"
#include "menu_widgets.hpp"

namespace frelt::gtk {

// A page's text as the desktop can carry and show it: every control
// character but the tab and the line feed (C0 with NUL, DEL, C1) and every
// bidi embedding, override or isolate becomes U+FFFD. Bus strings end at a
// NUL, so nothing after one is lost; a BEL, an ESC or an RLO the page typed
// never reaches the desktop's text as a control.
std::string desktop_text(std::string_view text);

// The text of a menu entry as a dbusmenu label, where `_` marks a mnemonic:
// the page's marked letter gets it, a literal one is written twice.
std::string dbusmenu_label(std::string_view text);

// An accelerator as a dbusmenu shortcut: the modifiers' names, then the
// key's GDK name ("Return", "Page_Up", "k"); empty for a key GDK lacks.
std::vector<std::string> dbusmenu_shortcut(const Accelerator& accelerator);

// A tray icon's menu, served over the dbusmenu interface by the library the
// desktops' own clients are written against. Each item's dbusmenu id is the
// core's key, so a new snapshot updates the items it keeps in place: only
// properties that changed go out, and children are rebuilt only where the
// shape of a menu changed.
class TrayMenu {
public:
    TrayMenu(const std::string& object_path, std::shared_ptr<ItemChosen> chosen);
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;
    ~TrayMenu();

    void show(const std::optional<MenuView>& menu);

private:
    void sync_children(DbusmenuMenuitem* parent, const std::vector<MenuEntry>& entries);
    void update_properties(DbusmenuMenuitem* item, const MenuEntry& entry);
    static void on_activated(DbusmenuMenuitem* item, guint timestamp, gpointer self);
    static gboolean deliver(gpointer self);

    std::shared_ptr<ItemChosen> m_chosen;
    // Chosen items told on a later turn of the loop, so that the core's
    // answer never replaces an item while the library is still handling it.
    std::vector<std::uint32_t> m_chosen_keys;
    // The image each item's icon was made from, by item id; and, during a
    // change, the PNG made of each image.
    std::map<gint, std::shared_ptr<const RgbaImage>> m_icons;
    std::map<gint, std::shared_ptr<const RgbaImage>> m_next_icons;
    std::map<const RgbaImage*, GVariantRef> m_made_icons;
    GSourceId m_delivery;
    GObjectPtr<DbusmenuMenuitem> m_root;
    GObjectPtr<DbusmenuServer> m_server;
};

}  // namespace frelt::gtk
