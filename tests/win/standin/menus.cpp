#include "menus.hpp"

#include <string>

#include "recorder.hpp"

namespace standin {
namespace {

std::string item_text(HMENU menu, int position) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return utf8(text);
}

// An item's picture: its size and its first pixel's bytes (B, G, R, A).
Json read_bitmap(HBITMAP bitmap) {
    DIBSECTION section{};
    if (GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) ||
        section.dsBm.bmBits == nullptr) {
        return Json{{"dib", false}};
    }
    const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
    return Json{{"dib", true},
                {"width", section.dsBm.bmWidth},
                {"height", section.dsBm.bmHeight},
                {"bits", section.dsBm.bmBitsPixel},
                {"first", {bits[0], bits[1], bits[2], bits[3]}}};
}

}  // namespace

Json read_menu(HMENU menu) {
    auto items = Json::array();
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_BITMAP;
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        if ((info.fType & MFT_SEPARATOR) != 0) {
            items.push_back({{"separator", true}});
            continue;
        }
        Json item{{"text", item_text(menu, position)},
                  {"checked", (info.fState & MFS_CHECKED) != 0},
                  {"grayed", (info.fState & MFS_GRAYED) != 0}};
        if (info.hbmpItem != nullptr) {
            item["bitmap"] = read_bitmap(info.hbmpItem);
        }
        if (info.hSubMenu != nullptr) {
            item["items"] = read_menu(info.hSubMenu);
        } else {
            item["id"] = info.wID;
        }
        items.push_back(item);
    }
    return items;
}

std::optional<UINT> find_menu_item(HMENU menu, std::string_view text) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (HMENU submenu = GetSubMenu(menu, position); submenu != nullptr) {
            if (auto found = find_menu_item(submenu, text)) {
                return found;
            }
            continue;
        }
        auto label = item_text(menu, position);
        if (label.substr(0, label.find('\t')) == text) {
            return GetMenuItemID(menu, position);
        }
    }
    return std::nullopt;
}

}  // namespace standin
