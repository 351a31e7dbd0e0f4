#include "objects.hpp"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "response.hpp"
#include "webview.hpp"

namespace standin {

HRESULT unimplemented(const char* method) {
    record(Json{{"call", method}, {"unimplemented", true}});
    return E_NOTIMPL;
}

// --- Settings: the runtime's defaults until the host changes them.

Settings::Settings()
    : m_values{{"IsScriptEnabled", true},
               {"IsWebMessageEnabled", true},
               {"AreDefaultScriptDialogsEnabled", true},
               {"IsStatusBarEnabled", true},
               {"AreDevToolsEnabled", true},
               {"AreDefaultContextMenusEnabled", true},
               {"AreHostObjectsAllowed", true},
               {"IsZoomControlEnabled", true},
               {"IsBuiltInErrorPageEnabled", true},
               {"AreBrowserAcceleratorKeysEnabled", true},
               {"IsPasswordAutosaveEnabled", false},
               {"IsGeneralAutofillEnabled", true},
               {"IsPinchZoomEnabled", true},
               {"IsSwipeNavigationEnabled", true}} {}

Json Settings::state() const {
    Json state = Json::object();
    for (const auto& [name, value] : m_values) {
        state[name] = value;
    }
    return state;
}

HRESULT Settings::get(const char* name, BOOL* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = m_values[name] ? TRUE : FALSE;
    return S_OK;
}

HRESULT Settings::put(const char* name, BOOL value) {
    if (std::string_view(name) == "AreDevToolsEnabled") {
        if (auto failure = failure_of("settings")) {
            record(Json{{"call", std::string("Settings.put_") + name}, {"failed", *failure}});
            return *failure;
        }
    }
    m_values[name] = value != FALSE;
    record(Json{{"call", std::string("Settings.put_") + name}, {"value", value != FALSE}});
    return S_OK;
}

HRESULT Settings::get_UserAgent(LPWSTR* agent) {
    *agent = co_task_copy("standin");
    return S_OK;
}
HRESULT Settings::put_UserAgent(LPCWSTR agent) {
    record(Json{{"call", "Settings.put_UserAgent"}, {"value", utf8(agent)}});
    return S_OK;
}

// --- Controller

Controller::Controller(HWND parent, ComPtr<WebView> webview)
    : m_parent(parent), m_webview(std::move(webview)) {
    count_live("controller", 1);
}

Controller::~Controller() {
    count_live("controller", -1);
    record(Json{{"event", "released"}, {"object", "controller"}});
}

HRESULT Controller::get_IsVisible(BOOL* visible) {
    *visible = m_visible;
    return S_OK;
}
HRESULT Controller::put_IsVisible(BOOL visible) {
    m_visible = visible;
    record(Json{{"call", "Controller.put_IsVisible"}, {"value", visible != FALSE}});
    return S_OK;
}
HRESULT Controller::get_Bounds(RECT* bounds) {
    *bounds = m_bounds;
    return S_OK;
}
HRESULT Controller::put_Bounds(RECT bounds) {
    m_bounds = bounds;
    RECT client{};
    GetClientRect(m_parent, &client);
    record(Json{{"call", "Controller.put_Bounds"},
                {"bounds", {bounds.left, bounds.top, bounds.right, bounds.bottom}},
                {"client", {client.right - client.left, client.bottom - client.top}},
                {"dpi", GetDpiForWindow(m_parent)}});
    return S_OK;
}
HRESULT Controller::get_ZoomFactor(double*) {
    return unimplemented("Controller.get_ZoomFactor");
}
HRESULT Controller::put_ZoomFactor(double) {
    return unimplemented("Controller.put_ZoomFactor");
}
HRESULT Controller::add_ZoomFactorChanged(IUnknown*, EventRegistrationToken*) {
    return unimplemented("Controller.add_ZoomFactorChanged");
}
HRESULT Controller::remove_ZoomFactorChanged(EventRegistrationToken) {
    return unimplemented("Controller.remove_ZoomFactorChanged");
}
HRESULT Controller::SetBoundsAndZoomFactor(RECT, double) {
    return unimplemented("Controller.SetBoundsAndZoomFactor");
}
HRESULT Controller::MoveFocus(int) {
    return unimplemented("Controller.MoveFocus");
}
HRESULT Controller::add_MoveFocusRequested(IUnknown*, EventRegistrationToken*) {
    return unimplemented("Controller.add_MoveFocusRequested");
}
HRESULT Controller::remove_MoveFocusRequested(EventRegistrationToken) {
    return unimplemented("Controller.remove_MoveFocusRequested");
}
HRESULT Controller::add_GotFocus(IUnknown*, EventRegistrationToken*) {
    return unimplemented("Controller.add_GotFocus");
}
HRESULT Controller::remove_GotFocus(EventRegistrationToken) {
    return unimplemented("Controller.remove_GotFocus");
}
HRESULT Controller::add_LostFocus(IUnknown*, EventRegistrationToken*) {
    return unimplemented("Controller.add_LostFocus");
}
HRESULT Controller::remove_LostFocus(EventRegistrationToken) {
    return unimplemented("Controller.remove_LostFocus");
}
HRESULT Controller::add_AcceleratorKeyPressed(IUnknown*, EventRegistrationToken*) {
    return unimplemented("Controller.add_AcceleratorKeyPressed");
}
HRESULT Controller::remove_AcceleratorKeyPressed(EventRegistrationToken) {
    return unimplemented("Controller.remove_AcceleratorKeyPressed");
}
HRESULT Controller::get_ParentWindow(HWND* parent) {
    *parent = m_parent;
    return S_OK;
}
HRESULT Controller::put_ParentWindow(HWND) {
    return unimplemented("Controller.put_ParentWindow");
}
HRESULT Controller::NotifyParentWindowPositionChanged() {
    // Where the window is when the runtime hears of it.
    RECT window{};
    GetWindowRect(GetAncestor(m_parent, GA_ROOT), &window);
    record(Json{{"call", "Controller.NotifyParentWindowPositionChanged"},
                {"window", {window.left, window.top}}});
    return S_OK;
}
HRESULT Controller::Close() {
    // What the window looks like while its web view closes: the runtime wants
    // the window still there, and the window's drop target already taken back.
    HWND root = GetAncestor(m_parent, GA_ROOT);
    record(Json{{"call", "Controller.Close"},
                {"again", m_closed},
                {"parent_exists", IsWindow(m_parent) != FALSE},
                {"drop_target_registered",
                 root != nullptr && GetPropW(root, L"OleDropTargetInterface") != nullptr}});
    m_closed = true;
    m_webview.reset();
    return S_OK;
}
HRESULT Controller::get_CoreWebView2(ICoreWebView2** webview) {
    if (m_closed || !m_webview) {
        *webview = nullptr;
        return E_FAIL;
    }
    *webview = ComPtr<WebView>::retain(m_webview.get()).detach();
    return S_OK;
}
HRESULT Controller::get_DefaultBackgroundColor(Color*) {
    return unimplemented("Controller.get_DefaultBackgroundColor");
}
HRESULT Controller::put_DefaultBackgroundColor(Color) {
    return unimplemented("Controller.put_DefaultBackgroundColor");
}
HRESULT Controller::get_RasterizationScale(double*) {
    return unimplemented("Controller.get_RasterizationScale");
}
HRESULT Controller::put_RasterizationScale(double) {
    return unimplemented("Controller.put_RasterizationScale");
}
HRESULT Controller::get_ShouldDetectMonitorScaleChanges(BOOL*) {
    return unimplemented("Controller.get_ShouldDetectMonitorScaleChanges");
}
HRESULT Controller::put_ShouldDetectMonitorScaleChanges(BOOL) {
    return unimplemented("Controller.put_ShouldDetectMonitorScaleChanges");
}
HRESULT Controller::add_RasterizationScaleChanged(IUnknown*, EventRegistrationToken*) {
    return unimplemented("Controller.add_RasterizationScaleChanged");
}
HRESULT Controller::remove_RasterizationScaleChanged(EventRegistrationToken) {
    return unimplemented("Controller.remove_RasterizationScaleChanged");
}
HRESULT Controller::get_BoundsMode(int*) {
    return unimplemented("Controller.get_BoundsMode");
}
HRESULT Controller::put_BoundsMode(int) {
    return unimplemented("Controller.put_BoundsMode");
}
HRESULT Controller::get_AllowExternalDrop(BOOL* allow) {
    *allow = m_external_drop;
    return S_OK;
}
HRESULT Controller::put_AllowExternalDrop(BOOL allow) {
    m_external_drop = allow;
    record(Json{{"call", "Controller.put_AllowExternalDrop"}, {"value", allow != FALSE}});
    return S_OK;
}

// --- Environment

Environment::Environment(std::string user_data_folder, int serial)
    : m_folder(std::move(user_data_folder)), m_serial(serial) {
    count_live("environment", 1);
}

Environment::~Environment() {
    count_live("environment", -1);
    record(Json{{"event", "released"}, {"object", "environment"}, {"environment", m_serial}});
}

HRESULT Environment::CreateCoreWebView2Controller(
    HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
    record(Json{{"call", "Environment.CreateCoreWebView2Controller"},
                {"environment", m_serial},
                {"parent_is_window", IsWindow(parent) != FALSE}});
    if (handler == nullptr) {
        return E_INVALIDARG;
    }
    if (auto failure = failure_of("controller-call")) {
        return *failure;
    }
    if (setting("STANDIN_CLOSE_WHILE_CREATING") == "1") {
        // The user closes the window before the runtime has answered.
        record(Json{{"event", "close-while-creating"}});
        PostMessageW(parent, WM_CLOSE, 0, 0);
    }
    auto done = ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::retain(handler);
    int serial = m_serial;
    post([parent, serial, done = std::move(done)]() {
        if (auto failure = failure_of("controller")) {
            record(Json{{"event", "controller-failed"}, {"result", *failure}});
            done->Invoke(*failure, nullptr);
            return;
        }
        auto controller = make_com<Controller>(parent, make_webview(parent, serial));
        done->Invoke(S_OK, controller.get());
    });
    return S_OK;
}

HRESULT Environment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                               LPCWSTR headers,
                                               ICoreWebView2WebResourceResponse** response) {
    if (response == nullptr) {
        return E_POINTER;
    }
    // The caller takes the one reference.
    *response = make_com<Response>(content, status, utf8(reason), utf8(headers)).detach();
    return S_OK;
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* version) {
    *version = co_task_copy("120.0.0.0");
    return S_OK;
}
HRESULT Environment::add_NewBrowserVersionAvailable(IUnknown*, EventRegistrationToken*) {
    return unimplemented("Environment.add_NewBrowserVersionAvailable");
}
HRESULT Environment::remove_NewBrowserVersionAvailable(EventRegistrationToken) {
    return unimplemented("Environment.remove_NewBrowserVersionAvailable");
}

ComPtr<WebView> make_webview(HWND parent, int environment_serial) {
    return make_com<WebView>(parent, environment_serial);
}

// --- Response

Response::Response(IStream* content, int status, std::string reason, std::string headers)
    : m_content(ComPtr<IStream>::retain(content)),
      m_status(status),
      m_reason(std::move(reason)),
      m_headers(std::move(headers)) {}

Json Response::describe() const {
    Json headers = Json::array();
    std::size_t start = 0;
    while (start < m_headers.size()) {
        auto end = m_headers.find("\r\n", start);
        auto line = m_headers.substr(start, end == std::string::npos ? end : end - start);
        auto colon = line.find(": ");
        headers.push_back(colon == std::string::npos
                              ? Json::array({line, nullptr})
                              : Json::array({line.substr(0, colon), line.substr(colon + 2)}));
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
    std::string body;
    if (m_content) {
        LARGE_INTEGER zero{};
        m_content->Seek(zero, STREAM_SEEK_SET, nullptr);
        char buffer[4096];
        ULONG read = 0;
        while (SUCCEEDED(m_content->Read(buffer, sizeof buffer, &read)) && read > 0) {
            body.append(buffer, read);
        }
    }
    // FNV-1a, so that a test can compare the whole body with the file.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : body) {
        hash = (hash ^ c) * 0x100000001b3ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return Json{{"status", m_status}, {"reason", m_reason},
                {"headers", headers}, {"body_size", body.size()},
                {"body_fnv1a", hex},  {"body_has_stream", static_cast<bool>(m_content)}};
}

HRESULT Response::get_Content(IStream** content) {
    *content = m_content ? ComPtr<IStream>::retain(m_content.get()).detach() : nullptr;
    return S_OK;
}
HRESULT Response::put_Content(IStream* content) {
    m_content = ComPtr<IStream>::retain(content);
    return S_OK;
}
HRESULT Response::get_Headers(IUnknown**) {
    return unimplemented("Response.get_Headers");
}
HRESULT Response::get_StatusCode(int* status) {
    *status = m_status;
    return S_OK;
}
HRESULT Response::put_StatusCode(int status) {
    m_status = status;
    return S_OK;
}
HRESULT Response::get_ReasonPhrase(LPWSTR* reason) {
    *reason = co_task_copy(m_reason);
    return S_OK;
}
HRESULT Response::put_ReasonPhrase(LPCWSTR reason) {
    m_reason = utf8(reason);
    return S_OK;
}

}  // namespace standin
