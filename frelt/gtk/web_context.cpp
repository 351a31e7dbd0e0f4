#include "web_context.hpp"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string>

#include "glib_handles.hpp"

namespace frelt::gtk {

namespace {

// The web content sandbox is built with bubblewrap. Where bubblewrap is
// missing or cannot create its namespaces (some containers forbid them), the
// web process would not start at all; a trial run of the same kind of sandbox
// tells the two cases apart before any web process is launched.
// Empty when the sandbox can start, else why not. Runs on the trial's own
// thread: GLib's program search and spawning are safe there, and nothing else
// is touched.
std::string why_sandbox_cannot_start() {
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
// folders. One that lies below a regular file (or is one) ends the web
// process before it starts, which would abort the whole program.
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
        struct stat info {};
        if (stat(folder.path, &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                continue;
            }
            return Error{std::string("the folder `") + folder.path + "` (" + folder.variable +
                         ") cannot be used: it is not a folder"};
        }
        // A folder that does not exist yet is made when it is needed; one
        // below a file never can be.
        const int failure = errno;
        if (failure != ENOENT) {
            return Error{std::string("the folder `") + folder.path + "` (" + folder.variable +
                         ") cannot be used: " + g_strerror(failure)};
        }
    }
    return {};
}

}  // namespace

SandboxTrial SandboxTrial::start() {
    SandboxTrial trial;
    trial.m_running = std::async(std::launch::async, &why_sandbox_cannot_start);
    return trial;
}

const std::string& SandboxTrial::why_not() {
    if (!m_answer) {
        m_answer = m_running.valid() ? m_running.get() : std::string("no trial was run");
    }
    return *m_answer;
}

Result<GObjectPtr<WebKitWebContext>> make_web_context(std::string_view identifier,
                                                      SandboxTrial& sandbox, const Logger& log) {
    FRELT_TRY_VOID(check_base_folders());
    std::string name(identifier);
    auto data_dir = GCharPtr::adopt(g_build_filename(g_get_user_data_dir(), name.c_str(), nullptr));
    auto cache_dir =
        GCharPtr::adopt(g_build_filename(g_get_user_cache_dir(), name.c_str(), nullptr));
    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
        "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr));
    auto context = GObjectPtr<WebKitWebContext>::adopt(
        webkit_web_context_new_with_website_data_manager(manager.get()));

    const std::string& why = sandbox.why_not();
    if (why.empty()) {
        webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
    } else {
        // Said whatever the log settings: the user should know.
        log.notice("running web content without a sandbox: " + why);
    }
    return context;
}

}  // namespace frelt::gtk
