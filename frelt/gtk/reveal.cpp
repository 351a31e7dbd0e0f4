#include "reveal.hpp"

#include <string>
#include <system_error>
#include <vector>

#include "../core/text_prefix.hpp"

namespace frelt::gtk {

namespace {

// "/a/b/", "/a/b/." and "/a/./b" all name the item b in the folder /a.
std::filesystem::path containing_folder(const std::filesystem::path& path) {
    auto item = path.lexically_normal();
    if (!item.has_filename() && item.has_relative_path()) {
        item = item.parent_path();
    }
    return item.parent_path();
}

Error cannot_show(const std::filesystem::path& path) {
    return Error{"cannot show `" + text_prefix(path.string()) + "` in its folder"};
}

// What is left when no file manager showed the items: their folder.
Result<void> open_containing_folder(const std::filesystem::path& first,
                                    const DesktopLauncher& launcher, FolderFallback& fallback) {
    const auto folder = containing_folder(first);
    // Judged before the folder is looked at, so that a refusal reads the
    // same whether or not it exists.
    return fallback.open(
        folder.string(), FolderFallback::Clock::now(),
        [&]() -> Result<void> {
            std::error_code error;
            if (!std::filesystem::is_directory(folder, error)) {
                return cannot_show(first);
            }
            auto folder_uri = file_uri(folder);
            if (!folder_uri || !launcher.open_default(*folder_uri)) {
                return cannot_show(first);
            }
            return {};
        },
        Error{cannot_show(first).message + ": another folder was opened a moment ago"});
}

}  // namespace

Result<void> FolderFallback::open(const std::string& folder, Clock::time_point now,
                                  const std::function<Result<void>()>& launch, const Error& busy) {
    if (m_last && now - *m_last < m_spacing) {
        return folder == m_last_folder ? m_last_outcome : Result<void>(busy);
    }
    m_last = now;
    m_last_folder = folder;
    m_last_outcome = launch();
    return m_last_outcome;
}

void reveal_in_folders(std::span<const std::filesystem::path> paths,
                       const DesktopLauncher& launcher, std::shared_ptr<FolderFallback> fallback,
                       std::function<void(Result<void>)> done) {
    if (paths.empty()) {
        done({});
        return;
    }
    std::vector<std::string> uris;
    for (const auto& path : paths) {
        auto uri = file_uri(path);
        if (!uri) {
            done(cannot_show(paths.front()));
            return;
        }
        uris.push_back(std::move(*uri));
    }
    launcher.show_items(uris, [first = paths.front(), launcher, fallback = std::move(fallback),
                               done = std::move(done)](bool shown) {
        done(shown ? Result<void>() : open_containing_folder(first, launcher, *fallback));
    });
}

}  // namespace frelt::gtk
