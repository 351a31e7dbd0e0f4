#pragma once

#include <objbase.h>

#include "../win32_handles.hpp"
#include "iid.hpp"

namespace frelt::win32::webview2 {

using win32::ComPtr;

// Another interface of the same object, or nothing when it has none (an older
// runtime without a later version of an interface).
template <class To, class From>
ComPtr<To> query(From* from) {
    ComPtr<To> to;
    if (from == nullptr ||
        FAILED(from->QueryInterface(iid_of<To>(), reinterpret_cast<void**>(to.out())))) {
        return {};
    }
    return to;
}

struct CoTaskTraits {
    using Value = wchar_t*;
    static void release(wchar_t* value) { CoTaskMemFree(value); }
};

// A text the runtime allocated for us to free.
using CoTaskString = Handle<CoTaskTraits>;

}  // namespace frelt::win32::webview2
