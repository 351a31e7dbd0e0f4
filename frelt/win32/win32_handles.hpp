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

// This thread's successful CoInitializeEx or OleInitialize (true), undone
// once; a failed one (false) has nothing to undo.
struct ComApartmentTraits {
    using Value = bool;
    static void release(bool /*initialized*/) { CoUninitialize(); }
};
using ComApartment = Handle<ComApartmentTraits>;

struct OleSessionTraits {
    using Value = bool;
    static void release(bool /*initialized*/) { OleUninitialize(); }
};
using OleSession = Handle<OleSessionTraits>;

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
