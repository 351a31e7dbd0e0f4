#include "app_directories.hpp"

#include <string>

#include "platform/path_text.hpp"

namespace frelt {
namespace {

// The system folder an application folder lives in.
std::optional<BaseDirectory> system_folder_of(BaseDirectory kind) {
    switch (kind) {
        case BaseDirectory::app_config:
            return BaseDirectory::config;
        case BaseDirectory::app_data:
            return BaseDirectory::data;
        case BaseDirectory::app_local_data:
        case BaseDirectory::app_log:
            return BaseDirectory::local_data;
        case BaseDirectory::app_cache:
            return BaseDirectory::cache;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<platform::Path> resolve_base_directory(const Runtime& runtime,
                                                     std::string_view identifier,
                                                     BaseDirectory kind) {
    auto system = system_folder_of(kind);
    if (!system) {
        return runtime.base_directory(kind);
    }
    auto base = runtime.base_directory(*system);
    if (!base || identifier.empty()) {
        return std::nullopt;
    }
    // UTF-8 whatever the system's narrow code page is.
    auto folder = *base / platform::path_from_utf8(identifier);
    return kind == BaseDirectory::app_log ? folder / platform::path_from_utf8("logs") : folder;
}

}  // namespace frelt
