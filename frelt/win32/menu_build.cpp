#include "menu_build.hpp"

#include <utility>

#include "../core/menu/mnemonic.hpp"
#include "dib.hpp"

namespace frelt::win32 {
namespace {

WORD named_virtual_key(NamedKey key) {
    switch (key) {
        case NamedKey::enter:
            return VK_RETURN;
        case NamedKey::escape:
            return VK_ESCAPE;
        case NamedKey::space:
            return VK_SPACE;
        case NamedKey::tab:
            return VK_TAB;
        case NamedKey::backspace:
            return VK_BACK;
        case NamedKey::delete_key:
            return VK_DELETE;
        case NamedKey::insert:
            return VK_INSERT;
        case NamedKey::home:
            return VK_HOME;
        case NamedKey::end:
            return VK_END;
        case NamedKey::page_up:
            return VK_PRIOR;
        case NamedKey::page_down:
            return VK_NEXT;
        case NamedKey::up:
            return VK_UP;
        case NamedKey::down:
            return VK_DOWN;
        case NamedKey::left:
            return VK_LEFT;
        case NamedKey::right:
            return VK_RIGHT;
        case NamedKey::plus:
            return VK_OEM_PLUS;
        case NamedKey::minus:
            return VK_OEM_MINUS;
        case NamedKey::comma:
            return VK_OEM_COMMA;
        case NamedKey::period:
            return VK_OEM_PERIOD;
        case NamedKey::slash:
            return VK_OEM_2;
    }
    return 0;
}

// The virtual key of an accelerator's key.
WORD virtual_key(const Key& key) {
    switch (key.kind) {
        case Key::Kind::letter:
        case Key::Kind::digit:
            return static_cast<WORD>(key.symbol);  // 'A'..'Z', '0'..'9' are their own codes
        case Key::Kind::function:
            return static_cast<WORD>(VK_F1 + key.number - 1);
        case Key::Kind::named:
            return named_virtual_key(key.named);
    }
    return 0;
}

char mnemonic_letter(const std::string& text) {
    auto parsed = parse_mnemonic(text);
    if (!parsed.at) {
        return 0;
    }
    const char letter = parsed.plain[*parsed.at];  // an ASCII letter
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

std::wstring item_text(const MenuEntry& entry) {
    // The page's mnemonic is Windows' own syntax; every other "&" is doubled.
    std::wstring text = platform::widen(mnemonic_text(entry.text, '&'));
    if (entry.accelerator) {
        text += L'\t' + platform::widen(accelerator_text(*entry.accelerator));
    }
    return text;
}

// Edit commands the focused web view does itself with the same keys (it
// pastes natively, which a script may not): their keys are shown, not bound.
bool web_view_edits(const MenuEntry& entry) {
    if (!entry.predefined) {
        return false;
    }
    switch (*entry.predefined) {
        case PredefinedItem::copy:
        case PredefinedItem::cut:
        case PredefinedItem::paste:
        case PredefinedItem::select_all:
        case PredefinedItem::undo:
        case PredefinedItem::redo:
            return true;
        default:
            return false;
    }
}

AcceleratorTable accelerator_table(const std::vector<AcceleratorBinding>& bindings) {
    std::vector<ACCEL> table;
    for (const auto& binding : bindings) {
        if (binding.enabled) {
            table.push_back(binding.accel);
        }
    }
    if (table.empty()) {
        return {};
    }
    return AcceleratorTable::adopt(
        CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
}

struct Builder {
    std::vector<std::uint32_t> keys;
    std::vector<AcceleratorBinding> bindings;
    std::vector<BitmapHandle> bitmaps;

    // Shows an icon item's picture beside its text.
    Result<void> add_icon(HMENU menu, UINT id, const RgbaImage& icon) {
        FRELT_TRY(auto bitmap, make_dib(Icon{icon.width, icon.height, std::span(icon.rgba)},
                                        Alpha::premultiplied));
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_BITMAP;
        info.hbmpItem = bitmap.get();
        if (SetMenuItemInfoW(menu, id, FALSE, &info) == FALSE) {
            return Error{"cannot show a menu item's icon: " +
                         platform::describe_system_error(GetLastError())};
        }
        bitmaps.push_back(std::move(bitmap));
        return {};
    }

    Result<void> fill(HMENU menu, const std::vector<MenuEntry>& entries) {
        for (const auto& entry : entries) {
            BOOL added = FALSE;
            const UINT state = entry.enabled ? MF_ENABLED : MF_GRAYED;
            if (entry.kind == MenuItemKind::separator) {
                added = AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            } else if (entry.kind == MenuItemKind::submenu) {
                auto submenu = MenuHandle::adopt(CreatePopupMenu());
                FRELT_TRY_VOID(fill(submenu.get(), entry.children));
                added = AppendMenuW(menu, MF_POPUP | MF_STRING | state,
                                    reinterpret_cast<UINT_PTR>(submenu.get()),
                                    item_text(entry).c_str());
                if (added != FALSE) {
                    (void)submenu.detach();  // the parent menu owns it now
                }
            } else {
                keys.push_back(entry.key);
                const auto id = static_cast<UINT>(keys.size());
                const UINT checked = entry.checked ? MF_CHECKED : MF_UNCHECKED;
                added =
                    AppendMenuW(menu, MF_STRING | state | checked, id, item_text(entry).c_str());
                if (added != FALSE && entry.icon) {
                    FRELT_TRY_VOID(add_icon(menu, id, *entry.icon));
                }
                add_accelerator(entry, id);
            }
            if (added == FALSE) {
                return Error{"cannot build the menu: " +
                             platform::describe_system_error(GetLastError())};
            }
        }
        return {};
    }

    void add_accelerator(const MenuEntry& entry, UINT id) {
        if (!entry.accelerator || web_view_edits(entry)) {
            return;
        }
        // Windows has no accelerator with the Windows key: shown, not bound.
        const auto modifiers = entry.accelerator->modifiers;
        const WORD key = virtual_key(entry.accelerator->key);
        if ((modifiers & k_modifier_super) != 0 || key == 0) {
            return;
        }
        BYTE flags = FVIRTKEY;
        flags |= (modifiers & k_modifier_ctrl) != 0 ? FCONTROL : 0;
        flags |= (modifiers & k_modifier_shift) != 0 ? FSHIFT : 0;
        flags |= (modifiers & k_modifier_alt) != 0 ? FALT : 0;
        bindings.push_back({ACCEL{flags, key, static_cast<WORD>(id)}, entry.key, entry.enabled});
    }
};

}  // namespace

Result<BuiltMenu> build_menu(const MenuView& view, MenuKind kind) {
    auto menu = MenuHandle::adopt(kind == MenuKind::bar ? CreateMenu() : CreatePopupMenu());
    if (!menu) {
        return Error{"cannot create a menu: " + platform::describe_system_error(GetLastError())};
    }
    Builder builder;
    FRELT_TRY_VOID(builder.fill(menu.get(), view.items));
    // WM_COMMAND carries 16 bits of id.
    if (builder.keys.size() > 0xEFFF) {
        return Error{"a menu holds at most 61439 items here"};
    }
    BuiltMenu built{std::move(builder.bitmaps),
                    std::move(menu),
                    std::move(builder.keys),
                    std::move(builder.bindings),
                    {},
                    {}};
    built.accelerators = accelerator_table(built.bindings);
    if (kind == MenuKind::bar) {
        for (const auto& title : view.items) {
            built.title_mnemonics.push_back(mnemonic_letter(title.text));
        }
    }
    return built;
}

Result<void> update_menu(BuiltMenu& built, std::span<const MenuItemChange> changes) {
    bool bindings_changed = false;
    for (const auto& change : changes) {
        if (change.path.empty()) {
            continue;
        }
        HMENU menu = built.menu.get();
        for (std::size_t i = 0; i + 1 < change.path.size() && menu != nullptr; ++i) {
            menu = GetSubMenu(menu, static_cast<int>(change.path[i]));
        }
        const auto& entry = change.entry;
        const auto position = static_cast<UINT>(change.path.back());
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_FTYPE;
        if (menu == nullptr || GetMenuItemInfoW(menu, position, TRUE, &info) == FALSE) {
            return Error{"the menu holds no item where it is being changed"};
        }
        if ((info.fType & MFT_SEPARATOR) != 0) {
            continue;
        }
        auto text = item_text(entry);
        info.fMask = MIIM_STATE | MIIM_STRING;
        info.fState &= ~static_cast<UINT>(MFS_GRAYED | MFS_CHECKED);
        info.fState |= (entry.enabled ? 0U : static_cast<UINT>(MFS_GRAYED)) |
                       (entry.checked ? static_cast<UINT>(MFS_CHECKED) : 0U);
        info.dwTypeData = text.data();
        if (SetMenuItemInfoW(menu, position, TRUE, &info) == FALSE) {
            return Error{"cannot change the menu item: " +
                         platform::describe_system_error(GetLastError())};
        }
        if (change.path.size() == 1 && change.path[0] < built.title_mnemonics.size()) {
            built.title_mnemonics[change.path[0]] = mnemonic_letter(entry.text);
        }
        for (auto& binding : built.bindings) {
            if (binding.key == entry.key && binding.enabled != entry.enabled) {
                binding.enabled = entry.enabled;
                bindings_changed = true;
            }
        }
    }
    if (bindings_changed) {
        built.accelerators = accelerator_table(built.bindings);
    }
    return {};
}

}  // namespace frelt::win32
