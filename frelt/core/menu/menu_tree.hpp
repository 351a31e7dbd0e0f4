#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../result.hpp"
#include "menu_view.hpp"

namespace frelt {

// Nesting beyond this is refused: no desktop shows it usefully, and every
// walk of a tree stays shallow.
inline constexpr std::size_t k_max_menu_depth = 16;
// Items in one menu, its submenus' items included, closed ones too until they
// leave it: a page that closes and makes items cannot grow a menu past what a
// desktop shows usefully, nor what one change costs to show.
inline constexpr std::size_t k_max_menu_items = 1000;
// Bytes of one item's text (and a tray icon's title or tooltip).
inline constexpr std::size_t k_max_menu_text_bytes = 4096;

// One menu, submenu or item of a page. An item is in at most one menu at a
// time, so a tree never holds itself and its size is bounded by the page's
// resources. Its properties are the ones its snapshot (entry()) carries.
class MenuNode : public std::enable_shared_from_this<MenuNode>, public MenuItemProperties {
public:
    MenuNode(MenuItemKind kind, std::uint32_t key, std::string owner)
        : m_kind(kind), m_key(key), m_owner(std::move(owner)) {}

    MenuItemKind kind() const { return m_kind; }
    std::uint32_t key() const { return m_key; }
    // The web view whose page made it: the one its events go to.
    const std::string& owner() const { return m_owner; }
    bool is_container() const { return holds_items(m_kind); }
    bool has_text() const { return takes_text(m_kind); }

    // The page's resource id while it holds one (0 after it closed it).
    std::uint32_t rid = 0;
    std::string id;

    const std::vector<std::shared_ptr<MenuNode>>& children() const { return m_children; }
    std::shared_ptr<MenuNode> parent() const { return m_parent.lock(); }

    // Puts `items` at `position` (0 .. children().size()) in the given order.
    // All or nothing: refused when this is no container, an item is a menu,
    // already in a menu, given twice, would hold this one, or the menu would
    // hold more than k_max_menu_items.
    Result<void> insert(std::size_t position, const std::vector<std::shared_ptr<MenuNode>>& items);
    // False when `item` is not a child of this one.
    bool remove(const MenuNode& item);
    std::shared_ptr<MenuNode> remove_at(std::size_t position);

    // The first item of that id below this one, depth first.
    std::shared_ptr<MenuNode> find_id(std::string_view item_id);
    MenuNode* find_key(std::uint32_t item_key);

    MenuEntry entry() const;
    MenuView view() const;

private:
    std::size_t depth() const;
    std::size_t height() const;
    // This item and every item below it.
    std::size_t count() const;

    MenuItemKind m_kind;
    std::uint32_t m_key;
    std::string m_owner;
    std::vector<std::shared_ptr<MenuNode>> m_children;
    std::weak_ptr<MenuNode> m_parent;
};

}  // namespace frelt
