#include "menu_changes.hpp"

namespace frelt {
namespace {

bool same_own_shape(const MenuEntry& before, const MenuEntry& after) {
    return before.kind == after.kind && before.key == after.key &&
           before.predefined == after.predefined && before.accelerator == after.accelerator &&
           before.icon == after.icon && before.children.size() == after.children.size();
}

bool same_own_state(const MenuEntry& before, const MenuEntry& after) {
    return before.text == after.text && before.enabled == after.enabled &&
           before.checked == after.checked;
}

// Appends the changes below `path` to `out`; false when the shapes differ.
bool collect(const std::vector<MenuEntry>& before, const std::vector<MenuEntry>& after,
             std::vector<std::size_t>& path, std::vector<MenuItemChange>& out) {
    if (before.size() != after.size()) {
        return false;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!same_own_shape(before[i], after[i])) {
            return false;
        }
        path.push_back(i);
        if (!same_own_state(before[i], after[i])) {
            out.push_back({path, after[i]});
        }
        const bool same = collect(before[i].children, after[i].children, path, out);
        path.pop_back();
        if (!same) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<MenuItemChange>> menu_changes(const MenuView& before,
                                                        const MenuView& after) {
    std::vector<MenuItemChange> changes;
    std::vector<std::size_t> path;
    if (!collect(before.items, after.items, path, changes)) {
        return std::nullopt;
    }
    return changes;
}

}  // namespace frelt
