#include "menu_tree.hpp"

#include <algorithm>

namespace frelt {

std::size_t MenuNode::depth() const {
    std::size_t depth = 0;
    for (auto up = parent(); up; up = up->parent()) {
        ++depth;
    }
    return depth;
}

std::size_t MenuNode::height() const {
    std::size_t height = 0;
    for (const auto& child : m_children) {
        height = std::max(height, child->height() + 1);
    }
    return height;
}

std::size_t MenuNode::count() const {
    std::size_t count = 1;
    for (const auto& child : m_children) {
        count += child->count();
    }
    return count;
}

Result<void> MenuNode::insert(std::size_t position,
                              const std::vector<std::shared_ptr<MenuNode>>& items) {
    if (!is_container()) {
        return Error{"a " + std::string(menu_kind_name(m_kind)) + " item holds no items"};
    }
    if (position > m_children.size()) {
        return Error{"position " + std::to_string(position) + " is out of range: the menu holds " +
                     std::to_string(m_children.size()) + " items"};
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (item->kind() == MenuItemKind::menu) {
            return Error{"a menu cannot be put into another menu; use a submenu"};
        }
        if (item->parent()) {
            return Error{"item `" + item->id + "` is already in a menu; remove it there first"};
        }
        if (std::find(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i), item) !=
            items.begin() + static_cast<std::ptrdiff_t>(i)) {
            return Error{"item `" + item->id + "` is given twice"};
        }
        for (const MenuNode* up = this; up != nullptr; up = up->parent().get()) {
            if (up == item.get()) {
                return Error{"item `" + item->id + "` cannot be put into itself"};
            }
        }
        if (depth() + 1 + item->height() >= k_max_menu_depth) {
            return Error{"menus nest at most " + std::to_string(k_max_menu_depth) + " deep"};
        }
    }
    const MenuNode* root = this;
    while (auto up = root->parent()) {
        root = up.get();
    }
    // The menu itself is no item of it.
    std::size_t held = root->count() - 1;
    for (const auto& item : items) {
        held += item->count();
    }
    if (held > k_max_menu_items) {
        return Error{"a menu holds at most " + std::to_string(k_max_menu_items) +
                     " items, its submenus' and closed ones included; this would make " +
                     std::to_string(held)};
    }
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(position), items.begin(),
                      items.end());
    for (const auto& item : items) {
        item->m_parent = weak_from_this();
    }
    return {};
}

bool MenuNode::remove(const MenuNode& item) {
    auto found =
        std::ranges::find_if(m_children, [&](const auto& child) { return child.get() == &item; });
    if (found == m_children.end()) {
        return false;
    }
    (*found)->m_parent.reset();
    m_children.erase(found);
    return true;
}

std::shared_ptr<MenuNode> MenuNode::remove_at(std::size_t position) {
    if (position >= m_children.size()) {
        return nullptr;
    }
    auto item = m_children[position];
    item->m_parent.reset();
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(position));
    return item;
}

std::shared_ptr<MenuNode> MenuNode::find_id(std::string_view item_id) {
    for (const auto& child : m_children) {
        if (child->id == item_id) {
            return child;
        }
        if (auto found = child->find_id(item_id)) {
            return found;
        }
    }
    return nullptr;
}

MenuNode* MenuNode::find_key(std::uint32_t item_key) {
    if (m_key == item_key) {
        return this;
    }
    for (const auto& child : m_children) {
        if (auto* found = child->find_key(item_key)) {
            return found;
        }
    }
    return nullptr;
}

MenuEntry MenuNode::entry() const {
    MenuEntry entry;
    static_cast<MenuItemProperties&>(entry) = *this;
    entry.kind = m_kind;
    entry.key = m_key;
    for (const auto& child : m_children) {
        entry.children.push_back(child->entry());
    }
    return entry;
}

MenuView MenuNode::view() const {
    MenuView view;
    for (const auto& child : m_children) {
        view.items.push_back(child->entry());
    }
    return view;
}

}  // namespace frelt
