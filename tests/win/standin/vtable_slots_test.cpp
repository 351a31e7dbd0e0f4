// Pins the vtable slot of every runtime method the host calls, and of every
// method the runtime calls on the host's own objects, the interface
// identifier of every runtime interface the host declares and the enum values
// it reads or passes, against a second transcription of the vendor's published
// definitions. The stand-in is built from the host's own declarations and
// would share any mistake; a slot, an identifier or a value declared wrong
// fails here instead of on a user's machine (a wrong identifier makes
// QueryInterface fail, and the host quietly takes an older runtime's path).
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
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
    SLOT(ICoreWebView2, add_FrameNavigationStarting, 17),
    SLOT(ICoreWebView2, add_NewWindowRequested, 44),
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
    SLOT(ICoreWebView2NewWindowRequestedEventHandler, Invoke, 3),
    SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_Uri, 3),
    SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_Handled, 6),
};

#undef SLOT

struct IidRow {
    std::string_view interface_name;
    std::string_view published;
    const IID& declared;
};

#define IID_OF(interface, published)          \
    IidRow {                                  \
#interface, published, interface::iid \
    }

const IidRow k_iids[] = {
    IID_OF(ICoreWebView2, "76eceacb-0462-4d94-ac83-423a6793775e"),
    IID_OF(ICoreWebView2_2, "9e8f0cf8-e670-4b5e-b2bc-73e061e3184c"),
    IID_OF(ICoreWebView2_3, "a0d6df20-3b92-416d-aa0c-437a9c727857"),
    IID_OF(ICoreWebView2_4, "20d02d59-6df2-42dc-bd06-f98a694b1302"),
    IID_OF(ICoreWebView2Controller, "4d00c0d1-9434-4eb6-8078-8697a560334f"),
    IID_OF(ICoreWebView2Controller2, "c979903e-d4ca-4228-92eb-47ee3fa96eab"),
    IID_OF(ICoreWebView2Controller3, "f9614724-5d2b-41dc-aef7-73d62b51543b"),
    IID_OF(ICoreWebView2Controller4, "97d418d5-a426-4e49-a151-e1a10f327d9e"),
    IID_OF(ICoreWebView2Environment, "b96d755e-0319-4e92-a296-23436f46a1fc"),
    IID_OF(ICoreWebView2EnvironmentOptions, "2fde08a8-1e9a-4766-8c05-95a9ceb9d1c5"),
    IID_OF(ICoreWebView2Settings, "e562e4f0-d7fa-43ac-8d71-c05150499f00"),
    IID_OF(ICoreWebView2Settings2, "ee9a0f68-f46c-4e32-ac23-ef8cac224d2a"),
    IID_OF(ICoreWebView2Settings3, "fdb5ab74-af33-4854-84f0-0a631deb5eba"),
    IID_OF(ICoreWebView2Settings4, "cb56846c-4168-4d53-b04f-03b6d6796ff2"),
    IID_OF(ICoreWebView2Settings5, "183e7052-1d03-43a0-ab99-98e043b66b39"),
    IID_OF(ICoreWebView2Settings6, "11cb3acd-9bc8-43b8-83bf-f40753714f87"),
    IID_OF(ICoreWebView2Frame, "f1131a5e-9ba9-11eb-a8b3-0242ac130003"),
    IID_OF(ICoreWebView2Frame2, "7a6a5834-d185-4dbf-b63f-4a9bc43107d4"),
    IID_OF(ICoreWebView2FrameCreatedEventArgs, "4d6e7b5e-9baa-11eb-a8b3-0242ac130003"),
    IID_OF(ICoreWebView2FrameCreatedEventHandler, "38059770-9baa-11eb-a8b3-0242ac130003"),
    IID_OF(ICoreWebView2FrameWebMessageReceivedEventHandler,
           "e371e005-6d1d-4517-934b-a8f1629c62a5"),
    IID_OF(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
           "4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d"),
    IID_OF(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
           "6c4819f3-c9b7-4260-8127-c9f5bde7f68c"),
    IID_OF(ICoreWebView2NavigationStartingEventArgs, "5b495469-e119-438a-9b18-7604f25f2e49"),
    IID_OF(ICoreWebView2NavigationStartingEventHandler, "9adbe429-f36d-432b-9ddc-f8881fbd76e3"),
    IID_OF(ICoreWebView2NewWindowRequestedEventArgs, "34acb11c-fc37-4418-9132-f9c21d1eafb9"),
    IID_OF(ICoreWebView2NewWindowRequestedEventHandler, "d4c185fe-c81c-4989-97af-2d3fa7ab5651"),
    IID_OF(ICoreWebView2ContentLoadingEventHandler, "364471e7-f2be-4910-bdba-d72077d51c4b"),
    IID_OF(ICoreWebView2ProcessFailedEventArgs, "8155a9a4-1474-4a86-8cae-151b0fa6b8ca"),
    IID_OF(ICoreWebView2ProcessFailedEventHandler, "79e0aea4-990b-42d9-aa1d-0fcc2e5bc7f1"),
    IID_OF(ICoreWebView2WebMessageReceivedEventArgs, "0f99a40c-e962-4207-9e92-e3d542eff849"),
    IID_OF(ICoreWebView2WebMessageReceivedEventHandler, "57213f19-00e6-49fa-8e07-898ea01ecbd2"),
    IID_OF(ICoreWebView2WebResourceRequest, "97055cd4-512c-4264-8b5f-e3f446cea6a5"),
    IID_OF(ICoreWebView2WebResourceResponse, "aafcc94f-fa27-48fd-97df-830ef75aaec9"),
    IID_OF(ICoreWebView2WebResourceRequestedEventArgs, "453e667f-12c7-49d4-be6d-ddbe7956f57a"),
    IID_OF(ICoreWebView2WebResourceRequestedEventHandler, "ab00b74c-15f1-4646-80e8-e76341d25d71"),
    IID_OF(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
           "b99369f3-9b11-47b5-bc6f-8e7895fcea17"),
    IID_OF(ICoreWebView2ExecuteScriptCompletedHandler, "49511172-cc67-4bca-9923-137112f4c4cc"),
};

#undef IID_OF

// An identifier the way the reference writes it, lower case with dashes.
std::string text_of(const IID& iid) {
    char text[37];
    std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(iid.Data1), iid.Data2, iid.Data3, iid.Data4[0],
                  iid.Data4[1], iid.Data4[2], iid.Data4[3], iid.Data4[4], iid.Data4[5],
                  iid.Data4[6], iid.Data4[7]);
    return text;
}

struct ValueRow {
    std::string_view name;
    long published;
    long declared;
};

const ValueRow k_values[] = {
    {"COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED", 0,
     static_cast<long>(ProcessFailedKind::browser_process_exited)},
    {"COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED", 1,
     static_cast<long>(ProcessFailedKind::render_process_exited)},
    {"COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE", 2,
     static_cast<long>(ProcessFailedKind::render_process_unresponsive)},
    {"COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL", 0, static_cast<long>(WebResourceContext::all)},
};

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
    for (const auto& row : k_iids) {
        if (auto declared = text_of(row.declared); declared != row.published) {
            std::printf("FAIL %.*s: declared %s, published %.*s\n",
                        static_cast<int>(row.interface_name.size()), row.interface_name.data(),
                        declared.c_str(), static_cast<int>(row.published.size()),
                        row.published.data());
            ++failures;
        }
    }
    for (const auto& row : k_values) {
        if (row.declared != row.published) {
            std::printf("FAIL %.*s: declared %ld, published %ld\n",
                        static_cast<int>(row.name.size()), row.name.data(), row.declared,
                        row.published);
            ++failures;
        }
    }
    std::printf("%d of %zu slots, identifiers and values differ\n", failures,
                std::size(k_rows) + std::size(k_iids) + std::size(k_values));
    return failures == 0 ? 0 : 1;
}
