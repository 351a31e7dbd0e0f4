#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path.hpp"
#include "result.hpp"
#include "window_config.hpp"

namespace frelt {

class Host;
class MenuBackend;

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PhysicalSize&) const = default;
};

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PhysicalPosition&) const = default;
};

struct Monitor {
    std::optional<std::string> name;
    PhysicalSize size;
    PhysicalPosition position;
    PhysicalPosition work_area_position;
    PhysicalSize work_area_size;
    double scale_factor = 1.0;
};

// What a window looks like right now, in physical pixels.
struct WindowState {
    std::string title;
    PhysicalSize inner_size;
    PhysicalSize outer_size;
    PhysicalPosition inner_position;
    PhysicalPosition outer_position;
    double scale_factor = 1.0;
    bool fullscreen = false;
    bool maximized = false;
    bool minimized = false;
    bool visible = true;
    bool focused = false;
    bool decorated = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool always_on_top = false;
    bool enabled = true;
    Theme theme = Theme::light;
    // The window's one web view fills its client area.
    PhysicalPosition webview_position;
    PhysicalSize webview_size;
};

// A window as the portable core sees it. Each window has exactly one web view,
// whose label equals the window's.
class RuntimeWindow {
public:
    virtual ~RuntimeWindow() = default;
    virtual std::string_view label() const = 0;
    virtual WindowState state() const = 0;
    virtual std::optional<Monitor> current_monitor() const = 0;
    virtual void toggle_maximize() = 0;
    // Runs a script in the top frame of the window's web view (event delivery).
    virtual void eval_script(std::string_view script) = 0;
};

enum class BaseDirectory {
    audio,
    cache,
    config,
    data,
    local_data,
    document,
    download,
    picture,
    public_share,
    video,
    resource,
    temp,
    app_config,
    app_data,
    app_local_data,
    app_cache,
    app_log,
    desktop,
    executable,
    font,
    home,
    runtime,
    template_dir
};

// One platform backend (GTK, Win32, headless). Exactly one is linked into an
// executable and provides make_runtime(). A backend carries messages and
// requests between the platform and the Host and does what the core tells it;
// the rules (labels, start address, navigation, when the program ends) are
// the core's.
class Runtime {
public:
    virtual ~Runtime() = default;

    // Enters the event loop on the calling thread. Calls host.on_ready() once
    // when the loop is ready; returns the status handed to exit() when the loop
    // has ended and its windows are gone (the host hears from none of them
    // after), or an error when the loop cannot start at all (no display).
    virtual Result<int> run(Host& host) = 0;

    // Ends the event loop: run() returns `status` once the current event is
    // handled. Windows still open go with the loop.
    virtual void exit(int status) = 0;

    // Creates a native window and its web view and loads `url` in it. The core
    // has checked the label (no window of that label exists) and chosen the URL.
    virtual Result<void> create_window(const WindowConfig& config, std::string_view url) = 0;

    // A backend whose web view cannot route the core's app-local origin to the
    // shell names the origin it serves instead (e.g. a loopback HTTP server's
    // "http://127.0.0.1:41234"); nothing means the core's own.
    virtual std::optional<std::string> served_origin() const { return std::nullopt; }

    // The windows that exist now, in creation order.
    virtual std::vector<RuntimeWindow*> windows() = 0;
    virtual std::vector<Monitor> monitors() const = 0;
    virtual std::optional<Monitor> primary_monitor() const = 0;
    virtual PhysicalPosition cursor_position() const = 0;
    // The system's folder of a kind; the application's own (app_*) are the
    // core's, derived from the system's (resolve_base_directory).
    virtual std::optional<platform::Path> base_directory(BaseDirectory kind) const = 0;

    // Hands an address or path to the system's default handler, as one argument
    // and never through a shell.
    virtual Result<void> open_url(std::string_view url, std::optional<std::string_view> with) = 0;
    virtual Result<void> open_path(const platform::Path& path,
                                   std::optional<std::string_view> with) = 0;
    // Shows files selected in their folders. A desktop service may take its
    // time to answer: `done` is called exactly once, from the event loop,
    // possibly after this returns, and the loop runs on meanwhile.
    using RevealDone = std::function<void(Result<void>)>;
    virtual void reveal_items(std::span<const platform::Path> paths, RevealDone done) = 0;

    // Window menus, context menus and tray icons; nothing on a platform without them.
    virtual MenuBackend* menu_backend() { return nullptr; }
};

// Provided by the backend that is linked in.
std::unique_ptr<Runtime> make_runtime();

}  // namespace frelt
