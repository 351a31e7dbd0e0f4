#include "sandbox_leftovers.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../core/handle.hpp"

namespace frelt::gtk {

namespace {

struct FdTraits {
    using Value = int;
    static int invalid() { return -1; }
    static void release(int fd) { ::close(fd); }
};
using Fd = Handle<FdTraits>;

struct DirTraits {
    using Value = DIR*;
    static void release(DIR* dir) { ::closedir(dir); }
};
using Dir = Handle<DirTraits>;

// A folder inside `parent` by name, never reached through a link.
Fd open_folder_at(int parent, const char* name) {
    return Fd::adopt(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The names in an open folder, but for "." and "..".
std::vector<std::string> names_in(int folder) {
    std::vector<std::string> names;
    const int own = ::dup(folder);
    if (own < 0) {
        return names;
    }
    auto dir = Dir::adopt(::fdopendir(own));
    if (!dir) {
        ::close(own);
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    return names;
}

// Removes the entry `name` of `parent`: a folder with all it holds, anything
// else (a file, a link) as the entry itself. A link is never followed, so
// nothing outside the folder is touched.
void remove_entry_at(int parent, const std::string& name) {
    if (auto folder = open_folder_at(parent, name.c_str())) {
        for (const auto& inner : names_in(folder.get())) {
            remove_entry_at(folder.get(), inner);
        }
        folder.reset();
        ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
        return;
    }
    ::unlinkat(parent, name.c_str(), 0);
}

bool is_own_instance(const std::string& name, const std::string& own) {
    return name.starts_with(own) && name.size() > own.size() &&
           name.find_first_not_of("0123456789", own.size()) == std::string::npos;
}

}  // namespace

void remove_sandbox_leftovers(const std::filesystem::path& runtime_folder, int pid) {
    auto runtime = Fd::adopt(::open(runtime_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!runtime) {
        return;
    }
    // Only this process's: another program's web processes may still live.
    const std::string own = "webkit-" + std::to_string(pid) + "-";
    if (auto instances = open_folder_at(runtime.get(), ".flatpak")) {
        for (const auto& name : names_in(instances.get())) {
            if (is_own_instance(name, own)) {
                remove_entry_at(instances.get(), name);
            }
        }
    }
    // Removing a folder fails while anything is left in it, so another
    // program's entries keep theirs; and it fails for a link, which stays
    // with whatever it leads to.
    ::unlinkat(runtime.get(), ".flatpak", AT_REMOVEDIR);
    ::unlinkat(runtime.get(), "webkitgtk", AT_REMOVEDIR);
}

void remove_sandbox_leftovers() {
    remove_sandbox_leftovers(g_get_user_runtime_dir(), static_cast<int>(::getpid()));
}

}  // namespace frelt::gtk
