#pragma once

#include <oleidl.h>

#include <type_traits>

#include "types.hpp"

namespace frelt::win32::webview2 {

// The interface identifier of I: our declarations carry theirs as I::iid, the
// system's interfaces come with the platform's own constants.
template <class I>
const IID& iid_of() {
    if constexpr (requires { I::iid; }) {
        return I::iid;
    } else if constexpr (std::is_same_v<I, IDropTarget>) {
        return IID_IDropTarget;
    } else if constexpr (std::is_same_v<I, IDataObject>) {
        return IID_IDataObject;
    } else if constexpr (std::is_same_v<I, IStream>) {
        return IID_IStream;
    } else {
        static_assert(std::is_same_v<I, IUnknown>, "no interface identifier known for this type");
        return IID_IUnknown;
    }
}

}  // namespace frelt::win32::webview2
