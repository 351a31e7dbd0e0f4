#pragma once

#include "types.hpp"

namespace frelt::win32::webview2 {

// The runtime's interfaces keep their published method names.
// NOLINTBEGIN(readability-identifier-naming)

struct ICoreWebView2;
struct ICoreWebView2Controller;

enum class KeyEventKind : int {
    key_down = 0,
    key_up = 1,
    system_key_down = 2,
    system_key_up = 3,
};

struct PhysicalKeyStatus {
    UINT32 RepeatCount;
    UINT32 ScanCode;
    BOOL IsExtendedKey;
    BOOL IsMenuKeyDown;
    BOOL WasKeyDown;
    BOOL IsKeyReleased;
};

// A key the browser process keeps for itself while the web view has focus,
// offered to the host before the page gets it.
struct ICoreWebView2AcceleratorKeyPressedEventArgs : IUnknown {
    static constexpr IID iid = {
        0x9f760f8a, 0xfb79, 0x42be, {0x99, 0x90, 0x7b, 0x56, 0x90, 0x0f, 0xa9, 0xc7}};
    virtual HRESULT STDMETHODCALLTYPE get_KeyEventKind(KeyEventKind* kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* key) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* lparam) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PhysicalKeyStatus(PhysicalKeyStatus* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
};

struct ICoreWebView2AcceleratorKeyPressedEventHandler : IUnknown {
    static constexpr IID iid = {
        0xb29c7e28, 0xfa79, 0x41a8, {0x8e, 0x44, 0x65, 0x81, 0x1c, 0x76, 0xdc, 0xb2}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Controller* sender,
                                             ICoreWebView2AcceleratorKeyPressedEventArgs* args) = 0;
};

// Places the web view in its parent window. Bounds are in the parent's
// client coordinates, in physical pixels.
struct ICoreWebView2Controller : IUnknown {
    static constexpr IID iid = {
        0x4d00c0d1, 0x9434, 0x4eb6, {0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f}};
    virtual HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* factor) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ZoomFactor(double factor) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(IUnknown* handler,
                                                            EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT bounds, double factor) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveFocus(int reason) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(IUnknown* handler,
                                                             EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_GotFocus(IUnknown* handler,
                                                   EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_LostFocus(IUnknown* handler,
                                                    EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(
        ICoreWebView2AcceleratorKeyPressedEventHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    remove_AcceleratorKeyPressed(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) = 0;
};

struct ICoreWebView2Controller2 : ICoreWebView2Controller {
    static constexpr IID iid = {
        0xc979903e, 0xd4ca, 0x4228, {0x92, 0xeb, 0x47, 0xee, 0x3f, 0xa9, 0x6e, 0xab}};
    virtual HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(Color* color) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(Color color) = 0;
};

struct ICoreWebView2Controller3 : ICoreWebView2Controller2 {
    static constexpr IID iid = {
        0xf9614724, 0x5d2b, 0x41dc, {0xae, 0xf7, 0x73, 0xd6, 0x2b, 0x51, 0x54, 0x3b}};
    virtual HRESULT STDMETHODCALLTYPE get_RasterizationScale(double* scale) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_RasterizationScale(double scale) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ShouldDetectMonitorScaleChanges(BOOL* detect) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ShouldDetectMonitorScaleChanges(BOOL detect) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    add_RasterizationScaleChanged(IUnknown* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    remove_RasterizationScaleChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BoundsMode(int* mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BoundsMode(int mode) = 0;
};

// The web view's own handling of files dropped from outside, which the shell
// turns off to handle drops itself.
struct ICoreWebView2Controller4 : ICoreWebView2Controller3 {
    static constexpr IID iid = {
        0x97d418d5, 0xa426, 0x4e49, {0xa1, 0x51, 0xe1, 0xa1, 0x0f, 0x32, 0x7d, 0x9e}};
    virtual HRESULT STDMETHODCALLTYPE get_AllowExternalDrop(BOOL* allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AllowExternalDrop(BOOL allow) = 0;
};

// NOLINTEND(readability-identifier-naming)

}  // namespace frelt::win32::webview2
