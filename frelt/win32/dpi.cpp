#include "dpi.hpp"

#include <cmath>

namespace frelt::win32 {
namespace {

// The DPI functions came with Windows 10; looked up by name so the program
// still starts on systems without them (and there stays at 96 DPI).
template <class Function>
Function user32_function(const char* name) {
    return platform::module_function<Function>(GetModuleHandleW(L"user32.dll"), name);
}

constexpr UINT k_default_dpi = USER_DEFAULT_SCREEN_DPI;

}  // namespace

void enable_per_monitor_dpi() {
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    if (auto set = user32_function<SetContext>("SetProcessDpiAwarenessContext")) {
        if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) != FALSE ||
            set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE) != FALSE) {
            return;
        }
    }
    SetProcessDPIAware();
}

UINT dpi_for_window(HWND window) {
    using GetDpi = UINT(WINAPI*)(HWND);
    if (auto get = user32_function<GetDpi>("GetDpiForWindow")) {
        if (UINT dpi = get(window); dpi != 0) {
            return dpi;
        }
    }
    return k_default_dpi;
}

SIZE outer_size_for_client(HWND window, double logical_width, double logical_height) {
    const UINT dpi = dpi_for_window(window);
    const double scale = static_cast<double>(dpi) / k_default_dpi;
    RECT rect{0, 0, static_cast<LONG>(std::lround(logical_width * scale)),
              static_cast<LONG>(std::lround(logical_height * scale))};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    if (auto adjust = user32_function<AdjustForDpi>("AdjustWindowRectExForDpi")) {
        adjust(&rect, style, FALSE, ex_style, dpi);
    } else {
        AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    }
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace frelt::win32
