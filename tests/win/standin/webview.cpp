#include "webview.hpp"

#include <shellapi.h>

#include <algorithm>
#include <fstream>

#include "drag.hpp"
#include "event_args.hpp"
#include "menus.hpp"
#include "shell_hooks.hpp"

namespace standin {

namespace {

// A filter "PREFIX*" matches what starts with PREFIX; one without "*" only itself.
bool filter_matches(const std::wstring& filter, const std::wstring& uri) {
    if (!filter.empty() && filter.back() == L'*') {
        return uri.compare(0, filter.size() - 1, filter, 0, filter.size() - 1) == 0;
    }
    return uri == filter;
}

std::vector<Json> read_steps() {
    std::vector<Json> steps;
    auto path = setting("STANDIN_SCRIPT");
    if (path.empty()) {
        return steps;
    }
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            steps.push_back(Json::parse(line, nullptr, false));
        }
    }
    return steps;
}

int g_webviews = 0;

HWND top_level(HWND window) {
    HWND root = GetAncestor(window, GA_ROOT);
    return root != nullptr ? root : window;
}

}  // namespace

WebView::WebView(HWND parent, int environment_serial)
    : m_parent(parent),
      m_environment(environment_serial),
      m_serial(++g_webviews),
      m_settings(make_com<Settings>()) {
    count_live("webview", 1);
}

WebView::~WebView() {
    count_live("webview", -1);
    record(Json{{"event", "released"}, {"object", "webview"}});
}

HRESULT WebView::get_Settings(ICoreWebView2Settings** settings) {
    *settings = ComPtr<Settings>::retain(m_settings.get()).detach();
    return S_OK;
}

HRESULT WebView::get_Source(LPWSTR* uri) {
    *uri = co_task_copy(m_source);
    return S_OK;
}

HRESULT WebView::Navigate(LPCWSTR uri) {
    m_source = utf8(uri);
    record(Json{{"call", "ICoreWebView2.Navigate"},
                {"uri", m_source},
                {"webview", m_serial},
                {"gone", m_gone},
                {"environment", m_environment},
                {"scripts_before", m_scripts},
                {"settings", m_settings->state()},
                {"filters", [this] {
                     Json filters = Json::array();
                     for (const auto& filter : m_filters) {
                         filters.push_back(utf8(filter.c_str()));
                     }
                     return filters;
                 }()}});
    navigated();
    return S_OK;
}

HRESULT WebView::NavigateToString(LPCWSTR html) {
    record(Json{{"call", "ICoreWebView2.NavigateToString"},
                {"html", utf8(html)},
                {"webview", m_serial},
                {"gone", m_gone},
                {"scripts_before", m_scripts},
                {"settings", m_settings->state()}});
    if (!m_navigated) {
        m_source = "about:blank";
    }
    navigated();
    return S_OK;
}

void WebView::navigated() {
    // The scenario starts with the first navigation, whichever kind.
    if (!m_navigated) {
        m_navigated = true;
        ComPtr<WebView> self = ComPtr<WebView>::retain(this);
        post([self = std::move(self)] { self->start_scenario(); });
    }
}

HRESULT WebView::add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler, Token* token) {
    return add_handler("ICoreWebView2.add_ProcessFailed", m_failure_handlers, handler, token);
}
HRESULT WebView::remove_ProcessFailed(Token) {
    record(Json{{"call", "ICoreWebView2.remove_ProcessFailed"}});
    return S_OK;
}

HRESULT WebView::add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                        Token* token) {
    return add_handler("ICoreWebView2.add_NavigationStarting", m_navigation_handlers, handler,
                       token);
}
HRESULT WebView::remove_NavigationStarting(Token) {
    record(Json{{"call", "ICoreWebView2.remove_NavigationStarting"}});
    return S_OK;
}
HRESULT WebView::add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                             Token* token) {
    return add_handler("ICoreWebView2.add_FrameNavigationStarting", m_frame_navigation_handlers,
                       handler, token);
}
HRESULT WebView::remove_FrameNavigationStarting(Token) {
    record(Json{{"call", "ICoreWebView2.remove_FrameNavigationStarting"}});
    return S_OK;
}
HRESULT WebView::add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                        Token* token) {
    return add_handler("ICoreWebView2.add_NewWindowRequested", m_new_window_handlers, handler,
                       token);
}
HRESULT WebView::remove_NewWindowRequested(Token) {
    record(Json{{"call", "ICoreWebView2.remove_NewWindowRequested"}});
    return S_OK;
}
HRESULT WebView::add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                    Token* token) {
    return add_handler("ICoreWebView2.add_ContentLoading", m_loading_handlers, handler, token);
}
HRESULT WebView::remove_ContentLoading(Token) {
    record(Json{{"call", "ICoreWebView2.remove_ContentLoading"}});
    return S_OK;
}

HRESULT WebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* done) {
    ++m_scripts;
    int id = m_scripts;
    record(Json{{"call", "ICoreWebView2.AddScriptToExecuteOnDocumentCreated"},
                {"index", id},
                {"script", utf8(script)}});
    if (done != nullptr) {
        auto handler =
            ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>::retain(done);
        auto failure = id == 2 ? failure_of("script") : std::nullopt;
        post([handler = std::move(handler), id, failure] {
            if (failure) {
                handler->Invoke(*failure, nullptr);
            } else {
                handler->Invoke(S_OK, utf16(std::to_string(id)).c_str());
            }
        });
    }
    return S_OK;
}
HRESULT WebView::RemoveScriptToExecuteOnDocumentCreated(LPCWSTR) {
    return unimplemented("ICoreWebView2.RemoveScriptToExecuteOnDocumentCreated");
}
HRESULT WebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* done) {
    record(Json{{"call", "ICoreWebView2.ExecuteScript"},
                {"script", utf8(script)},
                {"webview", m_serial},
                {"navigated", m_navigated}});
    if (done != nullptr) {
        auto handler = ComPtr<ICoreWebView2ExecuteScriptCompletedHandler>::retain(done);
        post([handler = std::move(handler)] { handler->Invoke(S_OK, L"null"); });
    }
    return S_OK;
}
HRESULT WebView::CapturePreview(int, IStream*, IUnknown*) {
    return unimplemented("ICoreWebView2.CapturePreview");
}
HRESULT WebView::Reload() {
    record(Json{{"call", "ICoreWebView2.Reload"}, {"gone", m_gone}});
    return S_OK;
}
HRESULT WebView::PostWebMessageAsJson(LPCWSTR json) {
    auto text = utf8(json);
    auto value = Json::parse(text, nullptr, false);
    record(Json{{"call", "ICoreWebView2.PostWebMessageAsJson"},
                {"json", text},
                {"data", value.is_discarded() ? Json() : value}});
    return S_OK;
}
HRESULT WebView::PostWebMessageAsString(LPCWSTR text) {
    record(Json{{"call", "ICoreWebView2.PostWebMessageAsString"}, {"data", utf8(text)}});
    return S_OK;
}
HRESULT WebView::add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                        Token* token) {
    return add_handler("ICoreWebView2.add_WebMessageReceived", m_message_handlers, handler, token);
}
HRESULT WebView::remove_WebMessageReceived(Token) {
    record(Json{{"call", "ICoreWebView2.remove_WebMessageReceived"}});
    return S_OK;
}
HRESULT WebView::CallDevToolsProtocolMethod(LPCWSTR, LPCWSTR, IUnknown*) {
    return unimplemented("ICoreWebView2.CallDevToolsProtocolMethod");
}
HRESULT WebView::get_BrowserProcessId(UINT32*) {
    return unimplemented("ICoreWebView2.get_BrowserProcessId");
}
HRESULT WebView::get_CanGoBack(BOOL*) {
    return unimplemented("ICoreWebView2.get_CanGoBack");
}
HRESULT WebView::get_CanGoForward(BOOL*) {
    return unimplemented("ICoreWebView2.get_CanGoForward");
}
HRESULT WebView::GoBack() {
    return unimplemented("ICoreWebView2.GoBack");
}
HRESULT WebView::GoForward() {
    return unimplemented("ICoreWebView2.GoForward");
}
HRESULT WebView::GetDevToolsProtocolEventReceiver(LPCWSTR, IUnknown**) {
    return unimplemented("ICoreWebView2.GetDevToolsProtocolEventReceiver");
}
HRESULT WebView::Stop() {
    return unimplemented("ICoreWebView2.Stop");
}
HRESULT WebView::get_DocumentTitle(LPWSTR*) {
    return unimplemented("ICoreWebView2.get_DocumentTitle");
}
HRESULT WebView::AddHostObjectToScript(LPCWSTR, VARIANT*) {
    return unimplemented("ICoreWebView2.AddHostObjectToScript");
}
HRESULT WebView::RemoveHostObjectFromScript(LPCWSTR) {
    return unimplemented("ICoreWebView2.RemoveHostObjectFromScript");
}
HRESULT WebView::OpenDevToolsWindow() {
    return unimplemented("ICoreWebView2.OpenDevToolsWindow");
}
HRESULT WebView::get_ContainsFullScreenElement(BOOL*) {
    return unimplemented("ICoreWebView2.get_ContainsFullScreenElement");
}
HRESULT WebView::add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                          Token* token) {
    return add_handler("ICoreWebView2.add_WebResourceRequested", m_resource_handlers, handler,
                       token);
}
HRESULT WebView::remove_WebResourceRequested(Token) {
    record(Json{{"call", "ICoreWebView2.remove_WebResourceRequested"}});
    return S_OK;
}
HRESULT WebView::AddWebResourceRequestedFilter(LPCWSTR uri, WebResourceContext kind) {
    record(Json{{"call", "ICoreWebView2.AddWebResourceRequestedFilter"},
                {"uri", utf8(uri)},
                {"context", static_cast<int>(kind)}});
    m_filters.emplace_back(uri != nullptr ? uri : L"");
    return S_OK;
}
HRESULT WebView::RemoveWebResourceRequestedFilter(LPCWSTR uri, WebResourceContext) {
    record(Json{{"call", "ICoreWebView2.RemoveWebResourceRequestedFilter"}, {"uri", utf8(uri)}});
    return S_OK;
}

HRESULT WebView::add_FrameCreated(ICoreWebView2FrameCreatedEventHandler* handler, Token* token) {
    return add_handler("ICoreWebView2_4.add_FrameCreated", m_frame_handlers, handler, token);
}
HRESULT WebView::remove_FrameCreated(Token) {
    record(Json{{"call", "ICoreWebView2_4.remove_FrameCreated"}});
    return S_OK;
}

// --- The scenario

void WebView::fail_process(int kind) {
    record(Json{{"event", "process-failed"}, {"kind", kind}, {"webview", m_serial}});
    // The browser process takes its web views with it.
    m_gone =
        m_gone || static_cast<ProcessFailedKind>(kind) == ProcessFailedKind::browser_process_exited;
    auto args = make_com<ProcessFailedArgs>(static_cast<ProcessFailedKind>(kind));
    for (const auto& handler : m_failure_handlers) {
        handler->Invoke(this, args.get());
    }
    // What the host did inside the event comes before this line.
    record(Json{{"event", "process-failed-handled"}, {"webview", m_serial}});
}

void WebView::deliver_frame_message(const std::string& text, const std::string& source) {
    if (!m_frame) {
        m_frame = make_com<Frame>();
        auto args = make_com<FrameCreatedArgs>(m_frame.get());
        for (const auto& handler : m_frame_handlers) {
            handler->Invoke(this, args.get());
        }
    }
    record(Json{{"event", "frame-message"}, {"text", text}, {"source", source}});
    auto args = make_com<MessageArgs>(source, text);
    m_frame->deliver(args.get());
}

void WebView::request(const std::string& url, const Json& headers) {
    auto wide = utf16(url);
    bool filtered = false;
    for (const auto& filter : m_filters) {
        filtered = filtered || filter_matches(filter, wide);
    }
    Json line{{"event", "request"},
              {"url", url},
              {"request_headers", headers},
              {"intercepted", filtered}};
    if (filtered) {
        auto args = make_com<ResourceRequestedArgs>(url);
        for (const auto& handler : m_resource_handlers) {
            handler->Invoke(this, args.get());
        }
        line["answers"] = args->answers();
        if (auto* response = args->response()) {
            line["response"] = response->describe();
        }
    }
    record(line);
}

void WebView::deliver_message(const std::string& text, const std::string& source) {
    record(Json{{"event", "message"}, {"text", text}, {"source", source}});
    auto args = make_com<MessageArgs>(source, text);
    for (const auto& handler : m_message_handlers) {
        handler->Invoke(this, args.get());
    }
}

bool WebView::navigation_allowed(const std::string& url) {
    auto args = make_com<NavigationArgs>(url);
    for (const auto& handler : m_navigation_handlers) {
        handler->Invoke(this, args.get());
    }
    return !args->cancelled();
}

bool WebView::frame_navigation_allowed(const std::string& url) {
    auto args = make_com<NavigationArgs>(url);
    for (const auto& handler : m_frame_navigation_handlers) {
        handler->Invoke(this, args.get());
    }
    return !args->cancelled();
}

void WebView::request_new_window(const std::string& url) {
    auto args = make_com<NewWindowArgs>(url);
    for (const auto& handler : m_new_window_handlers) {
        handler->Invoke(this, args.get());
    }
    // Not handled and no web view given: the runtime would open its own window.
    record(Json{{"event", "new-window"},
                {"url", url},
                {"handled", args->handled()},
                {"new_window_set", args->new_window_set()},
                {"runtime_opens_window", !args->handled() && !args->new_window_set()}});
}

HRESULT WebView::add_accelerator_key_handler(
    ICoreWebView2AcceleratorKeyPressedEventHandler* handler, Token* token) {
    return add_handler("Controller.add_AcceleratorKeyPressed", m_key_handlers, handler, token);
}

// A key the browser process keeps while the web view has focus, with the
// modifiers held as the thread's key state shows them to the host.
void WebView::press_key(const Json& step) {
    const auto key = step.value("key", 0U);
    const auto modifiers = step.value("modifiers", std::vector<std::string>{});
    BYTE saved[256] = {};
    GetKeyboardState(saved);
    BYTE held[256] = {};
    std::copy(std::begin(saved), std::end(saved), std::begin(held));
    for (const auto& name : modifiers) {
        const int code = name == "ctrl" ? VK_CONTROL : name == "shift" ? VK_SHIFT : VK_MENU;
        held[code] = 0x80;
    }
    SetKeyboardState(held);
    auto args = make_com<KeyArgs>(static_cast<KeyEventKind>(step.value("kind", 0)), key);
    for (const auto& handler : m_key_handlers) {
        handler->Invoke(nullptr, args.get());  // the host reads nothing of the sender
    }
    SetKeyboardState(saved);
    record(Json{{"event", "accelerator-key"},
                {"key", key},
                {"modifiers", modifiers},
                {"handled", args->handled()}});
}

void WebView::tray_message(const Json& step) {
    static const std::pair<const char*, UINT> k_events[] = {
        {"lbuttonup", WM_LBUTTONUP},  {"rbuttonup", WM_RBUTTONUP},     {"select", NIN_SELECT},
        {"keyselect", NIN_KEYSELECT}, {"contextmenu", WM_CONTEXTMENU},
    };
    const auto name = step.value("event", std::string());
    UINT event = 0;
    for (const auto& [spelling, value] : k_events) {
        if (name == spelling) {
            event = value;
        }
    }
    const auto id = step.value("id", 0U);
    const int x = step.value("x", 0);
    const int y = step.value("y", 0);
    auto icon = registered_icon(id);
    record(Json{{"event", "tray-message"},
                {"id", id},
                {"message", name},
                {"registered", icon.has_value()},
                {"version_4", icon && icon->version_4}});
    if (!icon || event == 0) {
        return;
    }
    if (icon->version_4) {
        PostMessageW(icon->window, icon->callback, MAKEWPARAM(x, y), MAKELPARAM(event, icon->id));
    } else {
        SetCursorPos(x, y);
        PostMessageW(icon->window, icon->callback, icon->id, event);
    }
}

void WebView::start_scenario() {
    // The first navigation as the runtime goes through it: asked about,
    // started, and its document requested.
    bool allowed = navigation_allowed(m_source);
    record(Json{{"event", "navigation"}, {"url", m_source}, {"allowed", allowed}});
    record(Json{{"event", "content-loading"}, {"webview", m_serial}});
    for (const auto& handler : m_loading_handlers) {
        handler->Invoke(this, nullptr);
    }
    request(m_source, Json::object());
    m_steps = read_steps();
    run_step(0);
}

void WebView::run_step(std::size_t index) {
    if (m_gone) {
        return;
    }
    if (index >= m_steps.size()) {
        record(Json{{"event", "scenario-done"}});
        return;
    }
    const auto& step = m_steps[index];
    auto kind = step.value("step", std::string());
    std::size_t next = index + 1;
    auto only = step.value("webviews", std::vector<int>{});
    if (!only.empty() && std::find(only.begin(), only.end(), m_serial) == only.end()) {
        kind = "skip";
    }
    if (kind == "skip") {
        // Another web view's step.
    } else if (kind == "request") {
        request(step.value("url", std::string()), step.value("headers", Json::object()));
    } else if (kind == "message") {
        deliver_message(step.value("text", std::string()), step.value("source", m_source));
    } else if (kind == "process_failed") {
        fail_process(step.value("kind", 1));
    } else if (kind == "frame_message") {
        deliver_frame_message(step.value("text", std::string()), step.value("source", m_source));
    } else if (kind == "commit") {
        // A new document commits (a reload, or a page at another address),
        // as the runtime tells it before the document's scripts run.
        m_source = step.value("url", m_source);
        record(Json{{"event", "commit"}, {"url", m_source}});
        for (const auto& handler : m_loading_handlers) {
            handler->Invoke(this, nullptr);
        }
    } else if (kind == "navigate") {
        auto url = step.value("url", std::string());
        record(Json{{"event", "navigation"}, {"url", url}, {"allowed", navigation_allowed(url)}});
    } else if (kind == "frame_navigate") {
        auto url = step.value("url", std::string());
        record(Json{{"event", "frame-navigation"},
                    {"url", url},
                    {"allowed", frame_navigation_allowed(url)}});
    } else if (kind == "new_window") {
        request_new_window(step.value("url", std::string()));
    } else if (kind == "key") {
        press_key(step);
    } else if (kind == "drag") {
        std::vector<std::string> paths = step.value("paths", std::vector<std::string>{});
        drag(top_level(m_parent), step.value("kind", std::string()), paths, step.value("x", 0),
             step.value("y", 0));
    } else if (kind == "move") {
        // Moved by a program, or dragged by its caption (the system's move
        // loop sends WM_MOVING for each step of the drag).
        HWND window = top_level(m_parent);
        auto how = step.value("how", std::string("position"));
        int x = step.value("x", 0);
        int y = step.value("y", 0);
        record(Json{{"event", "move"}, {"how", how}, {"x", x}, {"y", y}});
        if (how == "moving") {
            RECT rect{};
            GetWindowRect(window, &rect);
            OffsetRect(&rect, x - rect.left, y - rect.top);
            SendMessageW(window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
        } else {
            SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        record(Json{{"event", "moved"}});
    } else if (kind == "pump") {
        // Lets queued answers run before the next step.
        int turns = step.value("turns", 1);
        if (turns > 1) {
            m_steps[index]["turns"] = turns - 1;
            next = index;
        }
    } else if (kind == "read_menu") {
        HMENU menu = GetMenu(top_level(m_parent));
        record(Json{{"event", "window-menu"},
                    {"items", menu != nullptr ? read_menu(menu) : Json(nullptr)}});
    } else if (kind == "mnemonic") {
        // Alt and a letter as the window hears them once translated. A menu
        // it opens runs its own loop, which goes on running these steps.
        const auto letter = step.value("letter", std::string("a"));
        PostMessageW(top_level(m_parent), WM_SYSCHAR,
                     static_cast<WPARAM>(letter.empty() ? 0 : letter[0]), LPARAM{1} << 29);
    } else if (kind == "await_popup_menu") {
        // The menu the system shows (asked each turn until `turns` run out), closed then.
        HWND popup = FindWindowW(L"#32768", nullptr);
        const bool shown = popup != nullptr && IsWindowVisible(popup) != FALSE;
        int turns = step.value("turns", 1);
        if (!shown && turns > 1) {
            m_steps[index]["turns"] = turns - 1;
            next = index;
            Sleep(100);
        } else {
            HMENU menu = nullptr;
            if (shown) {
                const LRESULT held = SendMessageW(popup, MN_GETHMENU, 0, 0);
                menu = reinterpret_cast<HMENU>(held);  // NOLINT: the message's answer is a handle
            }
            record(Json{{"event", "awaited-popup-menu"},
                        {"shown", shown},
                        {"items", menu != nullptr ? read_menu(menu) : Json(nullptr)}});
            EndMenu();
        }
    } else if (kind == "choose_menu") {
        // What a click on the item makes the system send its window.
        HWND window = top_level(m_parent);
        HMENU menu = GetMenu(window);
        auto text = step.value("text", std::string());
        auto id = menu != nullptr ? find_menu_item(menu, text) : std::nullopt;
        record(Json{{"event", "menu-chosen"}, {"text", text}, {"found", id.has_value()}});
        if (id) {
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(*id, 0), 0);
        }
    } else if (kind == "tray_registered") {
        // Whether the notification area holds the icon (hidden window of the
        // class, icon number): asking it to change nothing fails for an icon
        // it does not have. Asked again each turn until it does, or `turns` run out.
        auto data = NOTIFYICONDATAW{};
        data.cbSize = sizeof(data);
        data.hWnd = FindWindowW(utf16(step.value("class", std::string())).c_str(), nullptr);
        data.uID = step.value("key", 0U);
        const bool held = data.hWnd != nullptr && Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
        int turns = step.value("turns", 1);
        if (!held && turns > 1) {
            m_steps[index]["turns"] = turns - 1;
            next = index;
            Sleep(100);
        } else {
            record(Json{{"event", "tray-registered"}, {"key", data.uID}, {"held", held}});
        }
    } else if (kind == "tray_message") {
        // What the notification area sends the icon's window when the user
        // clicks the icon or works it from the keyboard, in the layout the
        // icon's version asks for.
        tray_message(step);
    } else if (kind == "popup_menu") {
        // The popup menu open now, if any, as the system holds it.
        HWND popup = FindWindowW(MAKEINTATOM(0x8000), nullptr);
        const bool open = popup != nullptr && IsWindowVisible(popup) != FALSE;
        // The message answers with the menu's handle.
        auto* menu = open ? reinterpret_cast<HMENU>(  // NOLINT(performance-no-int-to-ptr)
                                SendMessageW(popup, MN_GETHMENU, 0, 0))
                          : nullptr;
        record(Json{{"event", "popup-menu"},
                    {"open", open},
                    {"items", menu != nullptr ? read_menu(menu) : Json(nullptr)}});
    } else if (kind == "menu_key") {
        // A key pressed while the popup menu is open: its loop reads it.
        HWND popup = FindWindowW(MAKEINTATOM(0x8000), nullptr);
        const auto key = step.value("key", 0U);
        record(Json{{"event", "menu-key"}, {"key", key}, {"open", popup != nullptr}});
        if (popup != nullptr) {
            PostMessageW(popup, WM_KEYDOWN, key, 0);
        }
    } else if (kind == "find_window") {
        auto name = step.value("class", std::string());
        record(Json{{"event", "window-found"},
                    {"class", name},
                    {"found", FindWindowW(utf16(name).c_str(), nullptr) != nullptr}});
    } else if (kind == "close") {
        record(Json{{"event", "close"}});
        PostMessageW(top_level(m_parent), WM_CLOSE, 0, 0);
    } else {
        record(Json{{"event", "unknown-step"}, {"step", step}});
    }
    ComPtr<WebView> self = ComPtr<WebView>::retain(this);
    post([self = std::move(self), next] { self->run_step(next); });
}

}  // namespace standin
