// What one change to a window's menu costs GTK's UI thread at the largest
// menu a page may make (k_max_menu_items), against a menu of ten items, in
// the same run: the bar made as the GTK backend makes it, its one submenu
// open on the screen, one item's text changed in place and the loop run
// until GTK has laid out and drawn it, timed as the UI thread's processor
// time. Prints milliseconds per change and the ratio. Needs an X display (`make bench` gives it one
// of its own).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "frelt/core/menu/menu_tree.hpp"
#include "frelt/gtk/menu_widgets.hpp"
#include "largest_menu.hpp"

namespace {

constexpr long k_ordinary = bench::k_ordinary_menu;

void settle() {
    while (gtk_events_pending() != FALSE) {
        gtk_main_iteration_do(FALSE);
    }
}

double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the loop until the menu's window has laid out and painted again.
void until_painted(GdkFrameClock* clock) {
    bool painted = false;
    const gulong handler = g_signal_connect_swapped(
        clock, "after-paint", G_CALLBACK(+[](bool* done) { *done = true; }), &painted);
    while (!painted) {
        gtk_main_iteration_do(TRUE);
    }
    g_signal_handler_disconnect(clock, handler);
}

frelt::MenuEntry menu_of(long items) {
    frelt::MenuEntry sub;
    sub.kind = frelt::MenuItemKind::submenu;
    sub.key = 1;
    sub.text = "Items";
    for (long i = 1; i < items; ++i) {
        frelt::MenuEntry entry;
        entry.key = static_cast<std::uint32_t>(i + 1);
        entry.text = "Item " + std::to_string(i);
        sub.children.push_back(std::move(entry));
    }
    return sub;
}

void set_text(benchmark::State& state) {
    const auto sub = menu_of(state.range(0));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* bar = gtk_menu_bar_new();
    gtk_container_add(GTK_CONTAINER(window), bar);
    frelt::gtk::fill_menu(GTK_MENU_SHELL(bar), {sub}, nullptr,
                          std::make_shared<frelt::gtk::ItemChosen>());
    gtk_widget_show_all(window);
    settle();
    // The submenu open, as a user holding it open while the page changes it.
    GList* titles = gtk_container_get_children(GTK_CONTAINER(bar));
    auto* title = GTK_MENU_ITEM(titles->data);
    g_list_free(titles);
    GtkWidget* submenu = gtk_menu_item_get_submenu(title);
    gtk_menu_popup_at_widget(GTK_MENU(submenu), GTK_WIDGET(title), GDK_GRAVITY_SOUTH_WEST,
                             GDK_GRAVITY_NORTH_WEST, nullptr);
    settle();
    if (gtk_widget_get_mapped(submenu) == FALSE) {
        state.SkipWithError("the submenu did not open");
    }
    const std::size_t middle = sub.children.size() / 2;
    frelt::MenuItemChange change{{0, middle}, sub.children[middle]};
    GdkFrameClock* clock = gtk_widget_get_frame_clock(gtk_widget_get_toplevel(submenu));
    bool flip = false;
    // The UI thread's own time: the wait for the next frame is not work.
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const double started = thread_seconds();
        change.entry.text = flip ? "Pipe" : "Clang";
        flip = !flip;
        frelt::gtk::update_menu(GTK_MENU_SHELL(bar), {&change, 1});
        until_painted(clock);
        state.SetIterationTime(thread_seconds() - started);
    }
    gtk_widget_destroy(window);
    settle();
}

void print_ratio(const bench::TimingReporter& times) {
    bench::print_largest_menu_ratio(times, "set_text", "one set_text on an open GTK window menu",
                                    "/manual_time");
}

}  // namespace

BENCHMARK(set_text)
    ->Arg(k_ordinary)
    ->Arg(static_cast<long>(frelt::k_max_menu_items))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (gtk_init_check(&argc, &argv) == FALSE) {
        std::fprintf(stderr, "gtk_menu_bench: no display\n");
        return 1;
    }
    return bench::run_and_print(argc, argv, print_ratio);
}
