#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../core/result.hpp"

namespace frelt::gtk {

// What the backend asks of the desktop to show files, one seam that tests
// replace with a recording fake.
struct DesktopLauncher {
    // Has the file manager on the session bus show these file addresses
    // selected in their folders; false when none answers.
    std::function<bool(const std::vector<std::string>& uris)> show_items;
    // Opens an address with the system's default handler for it.
    std::function<Result<void>(const std::string& uri)> open_default;
};

// The desktop's own: D-Bus FileManager1 and GIO's default handlers.
DesktopLauncher system_launcher();

// The file: address of an absolute path.
Result<std::string> file_uri(const std::filesystem::path& path);

}  // namespace frelt::gtk
