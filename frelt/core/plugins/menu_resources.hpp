#pragma once

// Menus, their items and tray icons as resources of the page that made them.

#include <memory>

#include "../menu/menu_hub.hpp"
#include "../resources/resource_table.hpp"

namespace frelt {

class MenuResource final : public Resource {
public:
    MenuResource(std::shared_ptr<MenuNode> node, MenuHub& hub)
        : m_node(std::move(node)), m_hub(hub) {}
    MenuResource(const MenuResource&) = delete;
    MenuResource& operator=(const MenuResource&) = delete;
    // A closed menu is shown nowhere; a closed item stays in its menu.
    ~MenuResource() override {
        m_node->rid = 0;
        if (m_node->kind() == MenuItemKind::menu) {
            m_hub.forget_menu(*m_node);
        }
    }
    const std::shared_ptr<MenuNode>& node() const { return m_node; }

private:
    std::shared_ptr<MenuNode> m_node;
    MenuHub& m_hub;
};

class TrayResource final : public Resource {
public:
    TrayResource(std::uint32_t key, MenuHub& hub) : m_key(key), m_hub(hub) {}
    TrayResource(const TrayResource&) = delete;
    TrayResource& operator=(const TrayResource&) = delete;
    ~TrayResource() override { m_hub.remove_tray(m_key); }
    std::uint32_t key() const { return m_key; }

private:
    std::uint32_t m_key;
    MenuHub& m_hub;
};

}  // namespace frelt
