#pragma once

#include <string>
#include <vector>

#include "recorder.hpp"

namespace standin {

// Drags files over the host's window the way the system's drag-and-drop
// would: through the drop target the window registered, with the files as
// CF_HDROP data. `kind` is enter, over, drop or leave; x and y are client
// coordinates of the window.
void drag(HWND window, const std::string& kind, const std::vector<std::string>& paths, int x,
          int y);

}  // namespace standin
