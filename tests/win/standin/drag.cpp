#include "drag.hpp"

#include <oleidl.h>
#include <shlobj.h>

#include <cstring>

#include "../../../frelt/win32/webview2/com_object.hpp"

namespace standin {

namespace {

using frelt::win32::ComPtr;
using frelt::win32::webview2::ComObject;
using frelt::win32::webview2::make_com;

HGLOBAL drop_files(const std::vector<std::string>& paths) {
    std::wstring list;
    for (const auto& path : paths) {
        list += utf16(path);
        list += L'\0';
    }
    list += L'\0';
    auto bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

class FileData final : public ComObject<IDataObject> {
public:
    explicit FileData(std::vector<std::string> paths) : m_paths(std::move(paths)) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (format == nullptr || medium == nullptr || format->cfFormat != CF_HDROP ||
            (format->tymed & TYMED_HGLOBAL) == 0) {
            return DV_E_FORMATETC;
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = drop_files(m_paths);
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format != nullptr && format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out != nullptr) {
            out->ptd = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    std::vector<std::string> m_paths;
};

}  // namespace

void drag(HWND window, const std::string& kind, const std::vector<std::string>& paths, int x,
          int y) {
    // Where the system keeps a window's registered drop target.
    auto* target = static_cast<IDropTarget*>(GetPropW(window, L"OleDropTargetInterface"));
    if (target == nullptr) {
        record(Json{{"event", "drag"}, {"kind", kind}, {"error", "the window has no drop target"}});
        return;
    }
    POINT screen{x, y};
    ClientToScreen(window, &screen);
    POINTL point{screen.x, screen.y};
    DWORD effect = DROPEFFECT_COPY;
    auto data = make_com<FileData>(paths);
    HRESULT result = S_OK;
    if (kind == "enter") {
        result = target->DragEnter(data.get(), MK_LBUTTON, point, &effect);
    } else if (kind == "over") {
        result = target->DragOver(MK_LBUTTON, point, &effect);
    } else if (kind == "drop") {
        result = target->Drop(data.get(), 0, point, &effect);
    } else {
        result = target->DragLeave();
    }
    record(Json{{"event", "drag"},
                {"kind", kind},
                {"result", static_cast<long>(result)},
                {"effect", static_cast<unsigned long>(effect)}});
}

}  // namespace standin
