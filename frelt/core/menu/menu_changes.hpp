#pragma once

#include <optional>
#include <vector>

#include "menu_view.hpp"

namespace frelt {

// What turns the bar `before` into `after` item by item: the items whose own
// text, enabled or checked state differ, in order. None when the bars differ
// in shape (an item added, removed, moved or of another kind, a key, an
// accelerator or an icon changed): then the whole bar is shown again.
std::optional<std::vector<MenuItemChange>> menu_changes(const MenuView& before,
                                                        const MenuView& after);

}  // namespace frelt
