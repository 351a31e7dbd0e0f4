#include "drop_target.hpp"

#include <shellapi.h>

#include <optional>
#include <utility>
#include <vector>

#include "../../core/platform/windows/windows_api.hpp"

namespace frelt::win32::webview2 {

namespace {

struct MediumTraits {
    using Value = STGMEDIUM*;
    static void release(STGMEDIUM* medium) { ReleaseStgMedium(medium); }
};

// The dragged files' paths, or nothing when the drag carries no files.
std::optional<std::vector<std::string>> dragged_paths(IDataObject* data) {
    if (data == nullptr) {
        return std::nullopt;
    }
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) {
        return std::nullopt;
    }
    auto owned = Handle<MediumTraits>::adopt(&medium);
    auto* drop = static_cast<HDROP>(GlobalLock(medium.hGlobal));
    if (drop == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::vector<wchar_t> path(length + 1);
        DragQueryFileW(drop, i, path.data(), length + 1);
        paths.push_back(platform::narrow(std::wstring_view(path.data(), length)));
    }
    GlobalUnlock(medium.hGlobal);
    return paths;
}

}  // namespace

DropTarget::DropTarget(Host& host, HWND window, std::string label)
    : m_host(&host), m_window(window), m_label(std::move(label)) {}

PhysicalPosition DropTarget::position(POINTL point) const {
    POINT client{point.x, point.y};
    ScreenToClient(m_window, &client);
    return {client.x, client.y};
}

void DropTarget::report(const DragEvent& drag) {
    if (m_host != nullptr) {
        m_host->on_drag(m_label, drag);
    }
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD /*keys*/, POINTL point, DWORD* effect) {
    auto paths = dragged_paths(data);
    m_inside = paths.has_value();
    if (effect != nullptr) {
        *effect = m_inside ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    if (m_inside) {
        report({DragEvent::Kind::enter, std::move(*paths), position(point)});
    }
    return S_OK;
}

HRESULT DropTarget::DragOver(DWORD /*keys*/, POINTL point, DWORD* effect) {
    if (effect != nullptr) {
        *effect = m_inside ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    if (m_inside) {
        report({DragEvent::Kind::over, {}, position(point)});
    }
    return S_OK;
}

HRESULT DropTarget::DragLeave() {
    if (std::exchange(m_inside, false)) {
        report({DragEvent::Kind::leave, {}, {}});
    }
    return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD /*keys*/, POINTL point, DWORD* effect) {
    auto paths = dragged_paths(data);
    bool was_inside = std::exchange(m_inside, false);
    if (effect != nullptr) {
        *effect = paths ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    if (paths) {
        report({DragEvent::Kind::drop, std::move(*paths), position(point)});
    } else if (was_inside) {
        report({DragEvent::Kind::leave, {}, {}});
    }
    return S_OK;
}

}  // namespace frelt::win32::webview2
