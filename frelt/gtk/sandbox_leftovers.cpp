#include "sandbox_leftovers.hpp"

#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace frelt::gtk {

void remove_sandbox_leftovers() {
    const std::filesystem::path runtime(g_get_user_runtime_dir());
    const std::filesystem::path instances = runtime / ".flatpak";
    // Only this process's: another program's web processes may still live.
    const std::string own = "webkit-" + std::to_string(getpid()) + "-";
    std::error_code error;
    std::filesystem::directory_iterator entry(instances, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(own) && name.size() > own.size() &&
            name.find_first_not_of("0123456789", own.size()) == std::string::npos) {
            std::error_code ignored;
            std::filesystem::remove_all(entry->path(), ignored);
        }
    }
    // Removing a folder fails while anything is left in it, so another
    // program's entries keep theirs.
    std::filesystem::remove(instances, error);
    std::filesystem::remove(runtime / "webkitgtk", error);
}

}  // namespace frelt::gtk
