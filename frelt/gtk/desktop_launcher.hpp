#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../core/result.hpp"

namespace frelt::gtk {

// What the backend asks of the desktop to show files, one seam that tests
// replace with a recording fake.
struct DesktopLauncher {
    // Has the file manager show these file addresses selected in their
    // folders. Returns at once; `shown` is called once, later, from the main
    // loop: true when the file manager did it, false when none answered in
    // time or it refused.
    std::function<void(const std::vector<std::string>& uris, std::function<void(bool)> shown)>
        show_items;
    // Opens an address with the system's default handler for it: fails at
    // once when there is none; the handler starts later, from the loop.
    std::function<Result<void>(const std::string& uri)> open_default;
};

// Where the file manager is asked, and how long reaching the bus and then its
// answer are each waited for.
struct FileManagerBus {
    std::string address;  // a D-Bus address; empty: the session bus
    std::chrono::milliseconds timeout{2000};
};

// The desktop's own: D-Bus FileManager1, on a connection of the launcher's
// own (bus_link.hpp), and GIO's default handlers.
DesktopLauncher system_launcher(const FileManagerBus& bus = {});

// The file: address of an absolute path.
Result<std::string> file_uri(const std::filesystem::path& path);

}  // namespace frelt::gtk
