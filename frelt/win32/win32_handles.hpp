#pragma once

// <windows.h> first: the other system headers rely on it. Every file of the
// backend reaches the Windows API through this header.
// clang-format off
#include "../core/platform/windows/windows_api.hpp"
#include <commctrl.h>
#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>
#include <shellscalingapi.h>
#include <shlobj.h>
#include <unknwn.h>
// clang-format on

#include "../core/handle.hpp"

namespace frelt::win32 {

struct WindowTraits {
    using Value = HWND;
    static void release(HWND value) { DestroyWindow(value); }
};
using WindowHandle = Handle<WindowTraits>;

// The window procedure of a class whose windows each belong to an object:
// the `this` given to CreateWindowExW is kept with the window at WM_NCCREATE,
// and every message from then on goes to `Owner::window_message`. Nothing may
// unwind into the system's frames, so a handler that throws gets the default
// handling instead.
template <class Owner>
LRESULT CALLBACK owned_window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) noexcept {
    try {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);  // NOLINT: message type
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* owner = reinterpret_cast<Owner*>(  // NOLINT: kept at WM_NCCREATE
            GetWindowLongPtrW(window, GWLP_USERDATA));
        if (owner != nullptr) {
            return owner->window_message(window, message, w, l);
        }
    } catch (...) {  // NOLINT(bugprone-empty-catch): the default handling follows
    }
    return DefWindowProcW(window, message, w, l);
}

struct WindowClassTraits {
    using Value = ATOM;
    static void release(ATOM value) {
        UnregisterClassW(MAKEINTATOM(value), GetModuleHandleW(nullptr));
    }
};
using WindowClass = Handle<WindowClassTraits>;

struct IconTraits {
    using Value = HICON;
    static void release(HICON value) { DestroyIcon(value); }
};
using IconHandle = Handle<IconTraits>;

// Bitmaps, brushes and the other GDI objects given back with DeleteObject.
template <class T>
struct GdiTraits {
    using Value = T;
    static void release(T value) { DeleteObject(value); }
};
using BitmapHandle = Handle<GdiTraits<HBITMAP>>;

// A library this program loaded itself, freed once.
struct ModuleTraits {
    using Value = HMODULE;
    static void release(HMODULE value) { FreeLibrary(value); }
};
using ModuleHandle = Handle<ModuleTraits>;

// This thread's entry into COM (a single-threaded apartment), or into OLE
// (that, with drag and drop and the clipboard), left again when this ends.
// Not a handle: nothing is held but the duty to leave, and only after an
// entry that succeeded. Stays on the thread that made it.
class ComScope {
public:
    enum class Library { com, ole };

    explicit ComScope(Library library)
        : m_library(library),
          m_result(library == Library::com ? CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)
                                           : OleInitialize(nullptr)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(m_result)) {
            if (m_library == Library::com) {
                CoUninitialize();
            } else {
                OleUninitialize();
            }
        }
    }

    // S_FALSE when the thread was in already (it is left all the same).
    HRESULT result() const { return m_result; }

private:
    Library m_library;
    HRESULT m_result;
};

// A COM interface pointer: one reference, released once.
template <class T>
struct ComTraits {
    using Value = T*;
    static T* add_ref(T* value) {
        value->AddRef();
        return value;
    }
    static void release(T* value) { value->Release(); }
};
template <class T>
using ComPtr = Handle<ComTraits<T>>;

}  // namespace frelt::win32
