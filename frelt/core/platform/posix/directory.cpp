#include "../directory.hpp"

namespace frelt::platform {

std::filesystem::path current_directory(std::error_code& error) {
    return std::filesystem::current_path(error);
}

}  // namespace frelt::platform
