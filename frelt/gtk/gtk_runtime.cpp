#include "gtk_runtime.hpp"

#include <gio/gio.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <utility>

#include "render_policy.hpp"
#include "reveal.hpp"
#include "sandbox_leftovers.hpp"
#include "web_context.hpp"
#include "xdg_folders.hpp"

namespace frelt::gtk {

namespace {

std::optional<std::filesystem::path> from_glib(const char* dir) {
    if (dir == nullptr || *dir == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(dir);
}

std::optional<std::filesystem::path> special(GUserDirectory dir) {
    return from_glib(g_get_user_special_dir(dir));
}

std::optional<std::filesystem::path> executable_dir() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return path.parent_path();
}

Result<void> spawn_with(std::string_view program, std::string_view argument) {
    std::string program_text(program);
    std::string argument_text(argument);
    // One argument each, never through a shell.
    std::array<gchar*, 3> argv{program_text.data(), argument_text.data(), nullptr};
    GErrorPtr error;
    if (g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                      error.out()) == FALSE) {
        return Error{"cannot start " + program_text + ": " + message_of(error)};
    }
    return {};
}

}  // namespace

GtkRuntime::GtkRuntime() = default;

GtkRuntime::~GtkRuntime() {
    m_windows.clear();
}

Result<int> GtkRuntime::run(Host& host) {
    // Before GLib or anything we start reads a base folder.
    ignore_relative_xdg_folders();
    m_host = &host;
    m_menus.attach(host);
    m_has_gpu = has_render_node();
    if (!m_has_gpu) {
        // The views draw without compositing here (their settings say so);
        // saying it to the web view before its first context also skips that
        // context's GL set-up, a good part of every start. Set while no other
        // thread of ours runs; a value the user gave stays.
        g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
    }
    // When the sound server's sink fails (no server, or it went away), media
    // playback falls back on the OpenAL sink, which goes to the same server
    // or the sound card and, failing as well, printed nine ALSA and OpenAL
    // errors for every sound played. It is left out of the choice; a value
    // the user gave stays.
    g_setenv("GST_PLUGIN_FEATURE_RANK", "openalsink:NONE", FALSE);
    m_sandbox = SandboxTrial::start();
    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        return Error{"cannot open the display"};
    }
    m_loop = GMainLoopRef::adopt(g_main_loop_new(nullptr, FALSE));
    watch_end_signals();
    m_server = LoopbackServer::start([this](std::string_view url) { return m_host->serve(url); });
    // The host creates its windows once the loop runs.
    g_idle_add(&GtkRuntime::on_ready, this);
    g_main_loop_run(m_loop.get());
    // The windows go with the loop, while the host they report to still exists.
    m_windows.clear();
    for (auto& signal : m_end_signals) {
        signal.source.reset();
    }
    remove_sandbox_leftovers();
    return m_exit_code;
}

void GtkRuntime::watch_end_signals() {
    // Ended by one of these (a logout, Ctrl+C, a closed terminal), the program
    // goes as it does when its last window closes: the loop ends and what the
    // web views left is cleaned up. The status is the shell's usual 128 + the
    // signal's number, so whoever sent it can tell.
    const std::array<int, 3> numbers{SIGTERM, SIGINT, SIGHUP};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        auto& signal = m_end_signals.at(i);
        signal.runtime = this;
        signal.number = numbers.at(i);
        signal.source = GSourceId::adopt(g_unix_signal_add(signal.number, &on_end_signal, &signal));
    }
}

gboolean GtkRuntime::on_end_signal(gpointer watch) {
    auto& signal = *static_cast<EndSignal*>(watch);
    signal.runtime->exit(128 + signal.number);
    return G_SOURCE_CONTINUE;
}

gboolean GtkRuntime::on_ready(gpointer self) {
    static_cast<GtkRuntime*>(self)->m_host->on_ready();
    return G_SOURCE_REMOVE;
}

void GtkRuntime::exit(int status) {
    m_exit_code = status;
    if (m_loop) {
        g_main_loop_quit(m_loop.get());
    }
}

Result<void> GtkRuntime::create_window(const WindowConfig& config, std::string_view url) {
    if (m_host == nullptr) {
        return Error{"the event loop has not started"};
    }
    if (!m_server) {
        return Error{"cannot serve the app-local origin: " + m_server.error().message};
    }
    const bool first = !m_web_context;
    if (first) {
        FRELT_TRY(m_web_context,
                  make_web_context(m_host->context().config.identifier, m_sandbox, m_host->log()));
    }
    m_windows.add(std::make_unique<GtkWebviewWindow>(*this, *m_host, config, m_web_context.get()))
        .open(std::string(url));
    if (first) {
        drop_earlier_origins_from_cache(m_web_context.get());
    }
    return {};
}

void GtkRuntime::window_destroyed(GtkWebviewWindow& window) {
    // This runs inside the window's own destroy signal: free it a turn later.
    auto label = m_windows.close(window);
    if (!label) {
        return;
    }
    if (!m_release_closed) {
        m_release_closed = GSourceId::adopt(g_idle_add(&GtkRuntime::on_release_closed, this));
    }
    m_host->on_window_closed(*label);
}

gboolean GtkRuntime::on_release_closed(gpointer self) {
    auto& runtime = *static_cast<GtkRuntime*>(self);
    runtime.m_release_closed.detach();
    runtime.m_windows.release_closed();
    return G_SOURCE_REMOVE;
}

std::optional<std::string> GtkRuntime::served_origin() const {
    if (!m_server) {
        return std::nullopt;
    }
    return m_server.value()->origin();
}

std::vector<RuntimeWindow*> GtkRuntime::windows() {
    return m_windows.views();
}

std::vector<Monitor> GtkRuntime::monitors() const {
    std::vector<Monitor> monitors;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return monitors;
    }
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        monitors.push_back(describe_monitor(gdk_display_get_monitor(display, i)));
    }
    return monitors;
}

std::optional<Monitor> GtkRuntime::primary_monitor() const {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    if (monitor == nullptr && display != nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor == nullptr) {
        return std::nullopt;
    }
    return describe_monitor(monitor);
}

PhysicalPosition GtkRuntime::cursor_position() const {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return {};
    }
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return {};
    }
    int x = 0;
    int y = 0;
    GdkScreen* screen = nullptr;
    gdk_device_get_position(pointer, &screen, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    const int scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
    return {x * scale, y * scale};
}

std::optional<std::filesystem::path> GtkRuntime::base_directory(BaseDirectory kind) const {
    switch (kind) {
        case BaseDirectory::audio:
            return special(G_USER_DIRECTORY_MUSIC);
        case BaseDirectory::cache:
            return from_glib(g_get_user_cache_dir());
        case BaseDirectory::config:
            return from_glib(g_get_user_config_dir());
        case BaseDirectory::data:
        case BaseDirectory::local_data:
            return from_glib(g_get_user_data_dir());
        case BaseDirectory::document:
            return special(G_USER_DIRECTORY_DOCUMENTS);
        case BaseDirectory::download:
            return special(G_USER_DIRECTORY_DOWNLOAD);
        case BaseDirectory::picture:
            return special(G_USER_DIRECTORY_PICTURES);
        case BaseDirectory::public_share:
            return special(G_USER_DIRECTORY_PUBLIC_SHARE);
        case BaseDirectory::video:
            return special(G_USER_DIRECTORY_VIDEOS);
        case BaseDirectory::desktop:
            return special(G_USER_DIRECTORY_DESKTOP);
        case BaseDirectory::template_dir:
            return special(G_USER_DIRECTORY_TEMPLATES);
        case BaseDirectory::resource:
        case BaseDirectory::executable:
            return executable_dir();
        case BaseDirectory::temp:
            return from_glib(g_get_tmp_dir());
        case BaseDirectory::app_config:
        case BaseDirectory::app_data:
        case BaseDirectory::app_local_data:
        case BaseDirectory::app_cache:
        case BaseDirectory::app_log:
            return std::nullopt;  // the core's, from the folders above
        case BaseDirectory::font: {
            auto dir = from_glib(g_get_user_data_dir());
            return dir ? std::optional(*dir / "fonts") : std::nullopt;
        }
        case BaseDirectory::home:
            return from_glib(g_get_home_dir());
        case BaseDirectory::runtime:
            return from_glib(g_get_user_runtime_dir());
    }
    return std::nullopt;
}

Result<void> GtkRuntime::open_url(std::string_view url, std::optional<std::string_view> with) {
    if (with) {
        return spawn_with(*with, url);
    }
    return m_launcher.open_default(std::string(url));
}

Result<void> GtkRuntime::open_path(const std::filesystem::path& path,
                                   std::optional<std::string_view> with) {
    if (with) {
        return spawn_with(*with, path.string());
    }
    FRELT_TRY(auto uri, file_uri(std::filesystem::absolute(path)));
    return m_launcher.open_default(uri);
}

void GtkRuntime::reveal_items(std::span<const std::filesystem::path> paths, RevealDone done) {
    reveal_in_folders(paths, m_launcher, m_folder_fallback, std::move(done));
}

}  // namespace frelt::gtk

namespace frelt {

std::unique_ptr<Runtime> make_runtime() {
    return std::make_unique<gtk::GtkRuntime>();
}

}  // namespace frelt
