#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "../core/menu/menu_view.hpp"
#include "win32_handles.hpp"

namespace frelt::win32 {

struct MenuTraits {
    using Value = HMENU;
    static void release(HMENU value) { DestroyMenu(value); }
};
using MenuHandle = Handle<MenuTraits>;

struct AcceleratorTableTraits {
    using Value = HACCEL;
    static void release(HACCEL value) { DestroyAcceleratorTable(value); }
};
using AcceleratorTable = Handle<AcceleratorTableTraits>;

// An item's accelerator; only an enabled item's is in the table.
struct AcceleratorBinding {
    ACCEL accel{};
    std::uint32_t key = 0;
    bool enabled = true;
};

// A native menu made from a snapshot. Command ids count from 1 in the order of
// the items; `keys[id - 1]` is the core's key of the item with that id.
struct BuiltMenu {
    // Icon items' pictures, which the menu draws from and so outlive it.
    std::vector<BitmapHandle> bitmaps;
    MenuHandle menu;
    std::vector<std::uint32_t> keys;
    std::vector<AcceleratorBinding> bindings;
    AcceleratorTable accelerators;  // empty when no enabled item has one
    // A bar's titles' mnemonic letters in lower case, by position (0: none).
    std::vector<char> title_mnemonics;

    // The core's key of a command id, or 0.
    std::uint32_t key_of(UINT id) const { return id >= 1 && id <= keys.size() ? keys[id - 1] : 0; }
};

enum class MenuKind { bar, popup };

Result<BuiltMenu> build_menu(const MenuView& view, MenuKind kind);

// Gives items of `built` their new text, enabled and checked state in place
// (and its accelerator table the enabled items' keys).
Result<void> update_menu(BuiltMenu& built, std::span<const MenuItemChange> changes);

}  // namespace frelt::win32
