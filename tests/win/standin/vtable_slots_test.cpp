// Pins the vtable slot of every runtime method the host calls, and of every
// method the runtime calls on the host's own objects, against a second
// transcription of the published interface definitions. A method declared out
// of place fails here instead of calling the wrong function on a user's machine.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "../../../frelt/win32/webview2/controller.hpp"
#include "../../../frelt/win32/webview2/core_webview.hpp"
#include "../../../frelt/win32/webview2/environment.hpp"
#include "../../../frelt/win32/webview2/frames.hpp"

namespace {

using namespace frelt::win32::webview2;

// The toolchain's C++ ABI encodes a pointer to a virtual member function as
// one plus the method's byte offset in the vtable.
template <class Method>
long slot_of(Method method) {
    struct Encoded {
        std::ptrdiff_t pointer;
        std::ptrdiff_t adjustment;
    };
    static_assert(sizeof(Method) == sizeof(Encoded));
    Encoded encoded{};
    std::memcpy(&encoded, &method, sizeof encoded);
    if ((encoded.pointer & 1) == 0) {
        return -1;  // not a virtual function
    }
    return static_cast<long>((encoded.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

struct Row {
    std::string_view interface_name;
    std::string_view method;
    long expected;
    long declared;
};

#define SLOT(interface, method, expected)                          \
    Row {                                                          \
#interface, #method, expected, slot_of(&interface::method) \
    }

const Row k_rows[] = {
    // Reached through IUnknown on every interface.
    SLOT(ICoreWebView2, AddRef, 1),
    SLOT(ICoreWebView2, Release, 2),

    SLOT(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke, 3),
    SLOT(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke, 3),
    SLOT(ICoreWebView2NavigationStartingEventHandler, Invoke, 3),
    SLOT(ICoreWebView2ContentLoadingEventHandler, Invoke, 3),
    SLOT(ICoreWebView2WebMessageReceivedEventHandler, Invoke, 3),
    SLOT(ICoreWebView2WebResourceRequestedEventHandler, Invoke, 3),
    SLOT(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, Invoke, 3),
    SLOT(ICoreWebView2ExecuteScriptCompletedHandler, Invoke, 3),

    SLOT(ICoreWebView2EnvironmentOptions, get_AdditionalBrowserArguments, 3),
    SLOT(ICoreWebView2EnvironmentOptions, put_AdditionalBrowserArguments, 4),
    SLOT(ICoreWebView2EnvironmentOptions, get_Language, 5),
    SLOT(ICoreWebView2EnvironmentOptions, put_Language, 6),
    SLOT(ICoreWebView2EnvironmentOptions, get_TargetCompatibleBrowserVersion, 7),
    SLOT(ICoreWebView2EnvironmentOptions, put_TargetCompatibleBrowserVersion, 8),
    SLOT(ICoreWebView2EnvironmentOptions, get_AllowSingleSignOnUsingOSPrimaryAccount, 9),
    SLOT(ICoreWebView2EnvironmentOptions, put_AllowSingleSignOnUsingOSPrimaryAccount, 10),

    SLOT(ICoreWebView2Environment, CreateCoreWebView2Controller, 3),
    SLOT(ICoreWebView2Environment, CreateWebResourceResponse, 4),

    SLOT(ICoreWebView2Controller, put_IsVisible, 4),
    SLOT(ICoreWebView2Controller, put_Bounds, 6),
    SLOT(ICoreWebView2Controller, NotifyParentWindowPositionChanged, 23),
    SLOT(ICoreWebView2Controller, Close, 24),
    SLOT(ICoreWebView2Controller, get_CoreWebView2, 25),
    SLOT(ICoreWebView2Controller4, put_AllowExternalDrop, 37),

    SLOT(ICoreWebView2Settings, put_IsScriptEnabled, 4),
    SLOT(ICoreWebView2Settings, put_IsWebMessageEnabled, 6),
    SLOT(ICoreWebView2Settings, put_IsStatusBarEnabled, 10),
    SLOT(ICoreWebView2Settings, put_AreDevToolsEnabled, 12),
    SLOT(ICoreWebView2Settings, put_AreDefaultContextMenusEnabled, 14),
    SLOT(ICoreWebView2Settings, put_IsZoomControlEnabled, 18),
    SLOT(ICoreWebView2Settings5, put_IsPinchZoomEnabled, 30),
    SLOT(ICoreWebView2Settings6, put_IsSwipeNavigationEnabled, 32),

    SLOT(ICoreWebView2, get_Settings, 3),
    SLOT(ICoreWebView2, get_Source, 4),
    SLOT(ICoreWebView2, Navigate, 5),
    SLOT(ICoreWebView2, add_NavigationStarting, 7),
    SLOT(ICoreWebView2, add_ContentLoading, 9),
    SLOT(ICoreWebView2, NavigateToString, 6),
    SLOT(ICoreWebView2, add_ProcessFailed, 25),
    SLOT(ICoreWebView2, AddScriptToExecuteOnDocumentCreated, 27),
    SLOT(ICoreWebView2, ExecuteScript, 29),
    SLOT(ICoreWebView2, Reload, 31),
    SLOT(ICoreWebView2, PostWebMessageAsJson, 32),
    SLOT(ICoreWebView2, add_WebMessageReceived, 34),
    SLOT(ICoreWebView2, add_WebResourceRequested, 55),
    SLOT(ICoreWebView2, AddWebResourceRequestedFilter, 57),

    SLOT(ICoreWebView2ProcessFailedEventHandler, Invoke, 3),
    SLOT(ICoreWebView2ProcessFailedEventArgs, get_ProcessFailedKind, 3),
    SLOT(ICoreWebView2FrameCreatedEventHandler, Invoke, 3),
    SLOT(ICoreWebView2FrameWebMessageReceivedEventHandler, Invoke, 3),
    SLOT(ICoreWebView2_4, add_FrameCreated, 73),
    SLOT(ICoreWebView2FrameCreatedEventArgs, get_Frame, 3),
    SLOT(ICoreWebView2Frame2, PostWebMessageAsJson, 20),
    SLOT(ICoreWebView2Frame2, add_WebMessageReceived, 22),

    SLOT(ICoreWebView2WebResourceRequestedEventArgs, get_Request, 3),
    SLOT(ICoreWebView2WebResourceRequestedEventArgs, put_Response, 5),
    SLOT(ICoreWebView2WebResourceRequest, get_Uri, 3),
    SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_Source, 3),
    SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_WebMessageAsJson, 4),
    SLOT(ICoreWebView2WebMessageReceivedEventArgs, TryGetWebMessageAsString, 5),
    SLOT(ICoreWebView2NavigationStartingEventArgs, get_Uri, 3),
    SLOT(ICoreWebView2NavigationStartingEventArgs, put_Cancel, 8),
};

#undef SLOT

}  // namespace

int main() {
    int failures = 0;
    for (const auto& row : k_rows) {
        if (row.declared != row.expected) {
            std::printf("FAIL %.*s::%.*s: declared in slot %ld, published in slot %ld\n",
                        static_cast<int>(row.interface_name.size()), row.interface_name.data(),
                        static_cast<int>(row.method.size()), row.method.data(), row.declared,
                        row.expected);
            ++failures;
        }
    }
    std::printf("%d of %zu slots differ\n", failures, std::size(k_rows));
    return failures == 0 ? 0 : 1;
}
