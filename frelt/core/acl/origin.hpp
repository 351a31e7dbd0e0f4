#pragma once

#include <string_view>

namespace frelt {

// Whether a page at `url` belongs to the app-local origin `app_origin`: same
// host, and the same scheme and port as the origin either in its http or in its
// https form. An unreadable URL is never local.
bool is_local_url(std::string_view url, std::string_view app_origin);

}  // namespace frelt
