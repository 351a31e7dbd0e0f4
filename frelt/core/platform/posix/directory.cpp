#include "../directory.hpp"

namespace frelt::platform {

Path current_directory(std::error_code& error) {
    return std::filesystem::current_path(error);
}

}  // namespace frelt::platform
