#pragma once

// Arguments the menu and tray commands share: the page's own menus, items,
// icons, windows and positions.

#include <memory>
#include <optional>
#include <string_view>

#include "../menu/menu_tree.hpp"
#include "command_table.hpp"

namespace frelt {

// The menu or item `key` names, if it is the calling page's.
Result<std::shared_ptr<MenuNode>> menu_item_arg(CommandContext& c, std::string_view key);
// The same, but it must be a menu or submenu.
Result<std::shared_ptr<MenuNode>> container_arg(CommandContext& c, std::string_view key);
// A list of the page's items, for append, prepend and insert.
Result<std::vector<std::shared_ptr<MenuNode>>> items_arg(CommandContext& c, std::string_view key);

// A text shown on the desktop (an item's text or id, a tray icon's title or
// tooltip): at most k_max_menu_text_bytes.
Result<std::optional<std::string_view>> optional_text_arg(CommandContext& c, std::string_view key);
Result<std::string_view> text_arg(CommandContext& c, std::string_view key);

// An icon: the id of one of the page's images, or a PNG file's bytes; nullptr
// for none (left out or null).
Result<std::shared_ptr<const RgbaImage>> icon_arg(CommandContext& c, std::string_view key);
Result<std::optional<Accelerator>> accelerator_arg(CommandContext& c, std::string_view key);

// The window named by `window`, or the caller's own.
Result<std::string> window_arg(CommandContext& c);
Result<std::optional<PhysicalPosition>> position_arg(CommandContext& c, std::string_view key);

// What items and get tell a page about an item.
Json item_json(const MenuNode& item);

}  // namespace frelt
