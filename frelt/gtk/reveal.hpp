#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "../core/result.hpp"
#include "desktop_launcher.hpp"

namespace frelt::gtk {

// Opening the folder when no file manager showed the items starts one of the
// desktop's programs: reveals asked for many at once, or one after another,
// must not start one each. A folder is opened once per `spacing` at most; a
// reveal that falls back sooner is answered as the last one was when it is
// for the same folder, and refused when it is for another.
class FolderFallback {
public:
    using Clock = std::chrono::steady_clock;

    explicit FolderFallback(std::chrono::milliseconds spacing = std::chrono::seconds(2))
        : m_spacing(spacing) {}

    // Runs `launch` for `folder`, or answers as above with `busy` for
    // another folder.
    Result<void> open(const std::string& folder, Clock::time_point now,
                      const std::function<Result<void>()>& launch, const Error& busy);

private:
    std::chrono::milliseconds m_spacing;
    std::optional<Clock::time_point> m_last;
    std::string m_last_folder;
    Result<void> m_last_outcome;
};

// Shows files in their folders: selected by the file manager when the session
// has one that answers; otherwise the first item's containing folder is
// opened, and only once it is known to be a folder, so that no item is ever
// opened itself. Paths are absolute (the opener refuses others). A failure
// reads the same whether or not the path exists. Returns at once; `done` is
// called once, from the main loop, when the file manager has answered or its
// time is up.
void reveal_in_folders(std::span<const std::filesystem::path> paths,
                       const DesktopLauncher& launcher, std::shared_ptr<FolderFallback> fallback,
                       std::function<void(Result<void>)> done);

}  // namespace frelt::gtk
