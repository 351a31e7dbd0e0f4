#pragma once

// Our own declarations of the few web-view runtime types the host needs,
// written from the runtime vendor's published reference. Interfaces list
// their methods in declaration order: that order is the vtable, so a method
// is never moved, and one nobody calls keeps its place with an opaque
// parameter list.
#include <objidl.h>
#include <unknwn.h>
#include <windows.h>

namespace frelt::win32::webview2 {

struct EventRegistrationToken {
    __int64 value = 0;
};

// The resource kinds a request filter can name; the host uses only "all".
enum class WebResourceContext : int { all = 0 };

struct Color {
    BYTE a;
    BYTE r;
    BYTE g;
    BYTE b;
};

}  // namespace frelt::win32::webview2
