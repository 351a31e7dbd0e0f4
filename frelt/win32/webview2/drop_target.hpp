#pragma once

#include <oleidl.h>

#include <string>

#include "../../core/host.hpp"
#include "com_object.hpp"

namespace frelt::win32::webview2 {

// The shell's own handling of files dragged onto a window (the web view's own
// is off): each step goes to the core, which tells the page. A dropped file is
// never opened. Positions are in the window's client area, which the web view
// fills, in physical pixels.
class DropTarget final : public ComObject<IDropTarget> {
public:
    DropTarget(Host& host, HWND window, std::string label);

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) override;

    // The window is going away: nothing is reported after this.
    void detach() { m_host = nullptr; }

private:
    PhysicalPosition position(POINTL point) const;
    void report(const DragEvent& drag);

    Host* m_host;
    HWND m_window;
    std::string m_label;
    // Files are being dragged over the window (drag-enter was reported).
    bool m_inside = false;
};

}  // namespace frelt::win32::webview2
