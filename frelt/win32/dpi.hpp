#pragma once

#include "win32_handles.hpp"

namespace frelt::win32 {

// Asks for per-monitor DPI awareness (version 2 where the system has it), so
// windows are sized in logical pixels on every monitor and not stretched.
void enable_per_monitor_dpi();

UINT dpi_for_window(HWND window);

// The outer size that gives `window` a client area of the logical size at the
// window's current DPI, with its present styles.
SIZE outer_size_for_client(HWND window, double logical_width, double logical_height);

}  // namespace frelt::win32
