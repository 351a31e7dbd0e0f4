#include "web_context.hpp"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string>

#include "glib_handles.hpp"
#include "sandbox_paths.hpp"
#include "webkit_handles.hpp"

namespace frelt::gtk {

namespace {

// The web content sandbox is built with bubblewrap. Where bubblewrap is
// missing or cannot create its namespaces (some containers forbid them), the
// web process would not start at all; a trial run of the same kind of sandbox
// tells the two cases apart before any web process is launched.
// Empty when the sandbox can start, else why not. Runs on the trial's own
// thread: GLib's program search and spawning are safe there, and nothing else
// is touched.
std::string why_sandbox_cannot_start(const std::string& flatpak_marker) {
    // WebKit takes a process that sees this file for a Flatpak application,
    // which is sandboxed already, and starts no sandbox of its own: what the
    // file holds, or whether a Flatpak put it there, it does not ask.
    if (g_file_test(flatpak_marker.c_str(), G_FILE_TEST_EXISTS) != FALSE) {
        return "`" + flatpak_marker +
               "` is there, so the web view takes the program for a Flatpak application and "
               "starts no sandbox of its own";
    }
    auto bwrap = GCharPtr::adopt(g_find_program_in_path("bwrap"));
    if (!bwrap) {
        return "bubblewrap (bwrap) is not installed";
    }
    const char* argv[] = {bwrap.get(), "--unshare-all", "--die-with-parent", "--ro-bind", "/", "/",
                          "true",      nullptr};
    gint status = 0;
    GErrorPtr error;
    GCharPtr err_text;
    bool ran =
        g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr,  // NOLINT: GLib's signature
                     static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL), nullptr, nullptr,
                     nullptr, err_text.out(), &status, error.out()) != FALSE;
    if (!ran) {
        return "bubblewrap cannot be run: " + message_of(error);
    }
    if (!g_spawn_check_wait_status(status, nullptr)) {
        std::string detail = err_text ? err_text.get() : "";
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) {
            detail.pop_back();
        }
        return "bubblewrap cannot create a sandbox" + (detail.empty() ? "" : ": " + detail);
    }
    return {};
}

// The web process and its sandbox make and bind folders below the user's base
// folders and in the profile. One that lies below a regular file (or is one,
// or a link to one) ends the web process before it starts, which would abort
// the whole program.
Result<void> check_folder(const char* path, std::string_view role) {
    const auto unusable = [&](std::string_view why) {
        return Error{std::string("the folder `") + path + "` (" + std::string(role) +
                     ") cannot be used: " + std::string(why)};
    };
    struct stat info {};
    if (stat(path, &info) == 0) {
        return S_ISDIR(info.st_mode) ? Result<void>{} : unusable("it is not a folder");
    }
    // A folder that does not exist yet is made when it is needed; one below
    // a file, or a link that leads nowhere, never can be.
    const int failure = errno;
    if (failure != ENOENT) {
        return unusable(g_strerror(failure));
    }
    if (lstat(path, &info) == 0) {
        return unusable("it is a link to nothing");
    }
    return {};
}

Result<void> check_base_folders() {
    struct Folder {
        const char* variable;
        const char* path;
    };
    const std::array<Folder, 4> folders{{
        {"XDG_CACHE_HOME", g_get_user_cache_dir()},
        {"XDG_DATA_HOME", g_get_user_data_dir()},
        {"XDG_CONFIG_HOME", g_get_user_config_dir()},
        {"XDG_RUNTIME_DIR", g_get_user_runtime_dir()},
    }};
    for (const auto& folder : folders) {
        FRELT_TRY_VOID(check_folder(folder.path, folder.variable));
    }
    return {};
}

// The profile's two folders, and the one of its folders the web process's
// sandbox binds in (media keys, a folder below a folder), outermost first so
// that the message names the one in the way.
Result<void> check_profile_folders(const char* data_dir, const char* cache_dir) {
    FRELT_TRY_VOID(check_folder(data_dir, "the web view's profile"));
    FRELT_TRY_VOID(check_folder(cache_dir, "the web view's cache"));
    auto media_keys = GCharPtr::adopt(g_build_filename(data_dir, "mediakeys", nullptr));
    FRELT_TRY_VOID(check_folder(media_keys.get(), "the web view's media keys"));
    auto bound = GCharPtr::adopt(g_build_filename(media_keys.get(), "v1", nullptr));
    return check_folder(bound.get(), "the web view's media keys");
}

// WebKit binds the Wayland socket into the web content's sandbox by its name
// below the runtime folder; one named by a whole path (which Wayland allows)
// would be left outside, and the web process could not start. Bound as it is
// named instead; WebKit binds nothing from the system's own trees.
Result<void> bind_wayland_display(WebKitWebContext* context) {
    const char* display = g_getenv("WAYLAND_DISPLAY");
    struct stat info {};
    // A display that is not there is not the one in use.
    if (display == nullptr || !g_path_is_absolute(display) || stat(display, &info) != 0) {
        return {};
    }
    const std::string_view path(display);
    if (path == "/" || in_sandbox_own_tree(path)) {
        return Error{"the Wayland display `" + std::string(path) +
                     "` (WAYLAND_DISPLAY) cannot be reached from the web content's sandbox"};
    }
    webkit_web_context_add_path_to_sandbox(context, display, FALSE);
    return {};
}

void on_cache_fetched(GObject* source, GAsyncResult* result, gpointer /*data*/) {
    auto* manager = WEBKIT_WEBSITE_DATA_MANAGER(source);
    auto all =
        WebsiteDataList::adopt(webkit_website_data_manager_fetch_finish(manager, result, nullptr));
    GListPtr loopback;
    for (GList* item = all.get(); item != nullptr; item = item->next) {
        auto* data = static_cast<WebKitWebsiteData*>(item->data);
        if (g_strcmp0(webkit_website_data_get_name(data), "127.0.0.1") == 0) {
            loopback = GListPtr::adopt(g_list_prepend(loopback.detach(), data));
        }
    }
    if (loopback) {
        webkit_website_data_manager_remove(manager, WEBKIT_WEBSITE_DATA_DISK_CACHE, loopback.get(),
                                           nullptr, nullptr, nullptr);
    }
}

}  // namespace

SandboxTrial SandboxTrial::start(std::string flatpak_marker) {
    SandboxTrial trial;
    trial.m_running =
        std::async(std::launch::async, &why_sandbox_cannot_start, std::move(flatpak_marker));
    return trial;
}

const std::string& SandboxTrial::why_not() {
    if (!m_answer) {
        m_answer = m_running.valid() ? m_running.get() : std::string("no trial was run");
    }
    return *m_answer;
}

void drop_earlier_origins_from_cache(WebKitWebContext* context) {
    webkit_website_data_manager_fetch(webkit_web_context_get_website_data_manager(context),
                                      WEBKIT_WEBSITE_DATA_DISK_CACHE, nullptr, &on_cache_fetched,
                                      nullptr);
}

Result<GObjectPtr<WebKitWebContext>> make_web_context(std::string_view identifier,
                                                      SandboxTrial& sandbox, const Logger& log) {
    FRELT_TRY_VOID(check_base_folders());
    std::string name(identifier);
    auto data_dir = GCharPtr::adopt(g_build_filename(g_get_user_data_dir(), name.c_str(), nullptr));
    auto cache_dir =
        GCharPtr::adopt(g_build_filename(g_get_user_cache_dir(), name.c_str(), nullptr));
    FRELT_TRY_VOID(check_profile_folders(data_dir.get(), cache_dir.get()));
    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
        "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr));
    auto context = GObjectPtr<WebKitWebContext>::adopt(
        webkit_web_context_new_with_website_data_manager(manager.get()));

    const std::string& why = sandbox.why_not();
    if (why.empty()) {
        webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
        FRELT_TRY_VOID(bind_wayland_display(context.get()));
    } else {
        // Said whatever the log settings: the user should know.
        log.notice("running web content without a sandbox: " + why);
    }
    return context;
}

}  // namespace frelt::gtk
