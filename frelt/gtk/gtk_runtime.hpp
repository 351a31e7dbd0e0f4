#pragma once

#include <glib.h>
#include <webkit2/webkit2.h>

#include <array>
#include <memory>
#include <vector>

#include "../core/host.hpp"
#include "../core/runtime.hpp"
#include "../core/window_list.hpp"
#include "desktop_launcher.hpp"
#include "glib_handles.hpp"
#include "gtk_menus.hpp"
#include "gtk_window.hpp"
#include "loopback_server.hpp"
#include "reveal.hpp"
#include "web_context.hpp"

namespace frelt::gtk {

// The GTK 3 + WebKitGTK backend: the GTK main loop, top-level windows with one
// web view each, and the app-local origin on a loopback HTTP server.
class GtkRuntime final : public Runtime {
public:
    GtkRuntime();
    GtkRuntime(const GtkRuntime&) = delete;
    GtkRuntime& operator=(const GtkRuntime&) = delete;
    ~GtkRuntime() override;

    Result<int> run(Host& host) override;
    void exit(int status) override;
    Result<void> create_window(const WindowConfig& config, std::string_view url) override;
    // WebKitGTK cannot play media from a custom scheme, so the page comes from
    // a loopback HTTP server instead of the core's app-local host.
    std::optional<std::string> served_origin() const override;
    std::vector<RuntimeWindow*> windows() override;
    std::vector<Monitor> monitors() const override;
    std::optional<Monitor> primary_monitor() const override;
    PhysicalPosition cursor_position() const override;
    std::optional<std::filesystem::path> base_directory(BaseDirectory kind) const override;
    Result<void> open_url(std::string_view url, std::optional<std::string_view> with) override;
    Result<void> open_path(const std::filesystem::path& path,
                           std::optional<std::string_view> with) override;
    void reveal_items(std::span<const std::filesystem::path> paths, RevealDone done) override;
    MenuBackend* menu_backend() override { return &m_menus; }

    // Whether the web views have a GPU to draw with; looked up once per run.
    bool has_gpu() const { return m_has_gpu; }

    // A window's toplevel was destroyed: it is freed and reported to the host.
    void window_destroyed(GtkWebviewWindow& window);

private:
    static gboolean on_ready(gpointer self);
    static gboolean on_release_closed(gpointer self);
    static gboolean on_end_signal(gpointer watch);
    void watch_end_signals();

    // A signal that asks the program to end, watched on the main loop.
    struct EndSignal {
        GtkRuntime* runtime = nullptr;
        int number = 0;
        GSourceId source;
    };

    Host* m_host = nullptr;
    DesktopLauncher m_launcher = system_launcher();
    std::shared_ptr<FolderFallback> m_folder_fallback = std::make_shared<FolderFallback>();
    GMainLoopRef m_loop;
    int m_exit_code = 0;
    bool m_has_gpu = true;
    Result<std::unique_ptr<LoopbackServer>> m_server{Error{"the event loop has not started"}};
    SandboxTrial m_sandbox;
    GObjectPtr<WebKitWebContext> m_web_context;
    // Windows destroyed during a signal of their own are freed on the next turn.
    WindowList<GtkWebviewWindow> m_windows;
    GSourceId m_release_closed;
    std::array<EndSignal, 3> m_end_signals;
    GtkMenus m_menus{*this};
};

}  // namespace frelt::gtk
