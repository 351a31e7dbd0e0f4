// What one change to a shown tray menu costs the host's UI thread at the
// largest menu a page may make (k_max_menu_items), against a menu of ten
// items, in the same run: the dbusmenu library's items brought to the new
// snapshot and the signals it sends on a private session bus. One item's
// text changes; in the menus of icon items every item shows one icon, as a
// page naming one image for all would. Prints milliseconds per change and
// the ratios.
#include <benchmark/benchmark.h>
#include <gio/gio.h>

#include <cstdio>
#include <memory>
#include <string>

#include "frelt/core/menu/menu_tree.hpp"
#include "frelt/gtk/tray_menu.hpp"
#include "largest_menu.hpp"

namespace {

constexpr long k_ordinary = bench::k_ordinary_menu;

frelt::MenuView menu_of(long items, const std::shared_ptr<const frelt::RgbaImage>& icon,
                        const std::string& changed) {
    frelt::MenuView menu;
    frelt::MenuEntry sub;
    sub.kind = frelt::MenuItemKind::submenu;
    sub.key = 1;
    sub.text = "Items";
    for (long i = 1; i < items; ++i) {
        frelt::MenuEntry entry;
        entry.kind = icon ? frelt::MenuItemKind::icon : frelt::MenuItemKind::text;
        entry.key = static_cast<std::uint32_t>(i + 1);
        entry.text = i == items / 2 ? changed : "Item " + std::to_string(i);
        entry.icon = icon;
        sub.children.push_back(std::move(entry));
    }
    menu.items.push_back(std::move(sub));
    return menu;
}

void settle() {
    while (g_main_context_iteration(nullptr, FALSE) != FALSE) {
    }
}

void change(benchmark::State& state, bool icons) {
    std::shared_ptr<const frelt::RgbaImage> icon;
    if (icons) {
        // A 64x64 icon: what a page would choose for a menu.
        icon = std::make_shared<const frelt::RgbaImage>(
            frelt::RgbaImage{64, 64, std::vector<std::uint8_t>(std::size_t{64} * 64 * 4, 0x80)});
    }
    frelt::gtk::TrayMenu menu("/org/frelt/TrayMenuBench",
                              std::make_shared<frelt::gtk::ItemChosen>());
    const std::optional<frelt::MenuView> first = menu_of(state.range(0), icon, "Pipe");
    const std::optional<frelt::MenuView> second = menu_of(state.range(0), icon, "Clang");
    menu.show(first);
    settle();
    bool flip = false;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        menu.show(flip ? first : second);
        settle();
        flip = !flip;
    }
}

void text_change(benchmark::State& state) {
    change(state, false);
}
void text_change_of_icon_items(benchmark::State& state) {
    change(state, true);
}

void print_ratio(const bench::TimingReporter& times) {
    bench::print_largest_menu_ratio(times, "text_change", "text_change on a shown tray menu");
    bench::print_largest_menu_ratio(times, "text_change_of_icon_items",
                                    "text_change_of_icon_items on a shown tray menu");
}

}  // namespace

BENCHMARK(text_change)
    ->Arg(k_ordinary)
    ->Arg(static_cast<long>(frelt::k_max_menu_items))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(text_change_of_icon_items)
    ->Arg(k_ordinary)
    ->Arg(static_cast<long>(frelt::k_max_menu_items))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The menu is served on a session bus of the run's own.
    GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus);
    const int status = bench::run_and_print(argc, argv, print_ratio);
    g_test_dbus_down(bus);
    g_object_unref(bus);
    return status;
}
