#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "../core/menu/menu_view.hpp"

namespace frelt::gtk {

// Told which item the user chose. The items fill_menu makes tell it on a later
// turn of the loop than the click, so that a menu rebuilt in answer is never
// the one still emitting.
using ItemChosen = std::function<void(std::uint32_t key)>;

// GTK menu items for the entries of a menu snapshot, appended to `shell` (a
// GtkMenuBar or a GtkMenu). Accelerators go to `accelerators` when given.
void fill_menu(GtkMenuShell* shell, const std::vector<MenuEntry>& entries,
               GtkAccelGroup* accelerators, const std::shared_ptr<ItemChosen>& chosen);

// Gives the items of `bar` (made by fill_menu) their new text, sensitivity and
// check state in place; false when an item is not where a change says.
bool update_menu(GtkMenuShell* bar, std::span<const MenuItemChange> changes);

// The GDK key value of an accelerator's key (0 for none GDK knows).
guint accelerator_keyval(const Key& key);

// An RGBA image as a pixbuf of its own pixels.
GdkPixbuf* pixbuf_from_rgba(const RgbaImage& image);

}  // namespace frelt::gtk
