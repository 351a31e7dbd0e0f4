#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "recorder.hpp"

namespace standin {

// A window's menu bar as the system holds it: each item's text, command id,
// whether it is checked or greyed, and a submenu's items.
Json read_menu(HMENU menu);
// The command id of the item whose text (before any tab) is `text`, at any depth.
std::optional<UINT> find_menu_item(HMENU menu, std::string_view text);

}  // namespace standin
