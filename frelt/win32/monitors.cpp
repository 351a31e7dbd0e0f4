#include "monitors.hpp"

namespace frelt::win32 {
namespace {

double monitor_scale(HMONITOR monitor) {
    // shcore came with Windows 8.1: looked up, not linked, and 96 DPI without it.
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
    const auto shcore = ModuleHandle::adopt(LoadLibraryW(L"shcore.dll"));
    auto get = platform::module_function<GetDpi>(shcore.get(), "GetDpiForMonitor");
    UINT x = USER_DEFAULT_SCREEN_DPI;
    UINT y = USER_DEFAULT_SCREEN_DPI;
    if (get == nullptr || FAILED(get(monitor, MDT_EFFECTIVE_DPI, &x, &y))) {
        return 1.0;
    }
    return static_cast<double>(x) / USER_DEFAULT_SCREEN_DPI;
}

BOOL CALLBACK collect(HMONITOR monitor, HDC /*dc*/, LPRECT /*rect*/, LPARAM data) {
    auto& monitors = *reinterpret_cast<std::vector<Monitor>*>(data);  // NOLINT: our own pointer
    if (auto described = describe_monitor(monitor)) {
        monitors.push_back(std::move(*described));
    }
    return TRUE;
}

}  // namespace

std::optional<Monitor> describe_monitor(HMONITOR monitor) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (monitor == nullptr || GetMonitorInfoW(monitor, &info) == FALSE) {
        return std::nullopt;
    }
    Monitor described;
    described.name = platform::narrow(info.szDevice);
    described.size = size_of(info.rcMonitor);
    described.position = {info.rcMonitor.left, info.rcMonitor.top};
    described.work_area_size = size_of(info.rcWork);
    described.work_area_position = {info.rcWork.left, info.rcWork.top};
    described.scale_factor = monitor_scale(monitor);
    return described;
}

std::vector<Monitor> all_monitors() {
    std::vector<Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

}  // namespace frelt::win32
