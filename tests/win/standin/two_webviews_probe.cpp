// Test-only program: four web views through the WebView2 host in one
// process, the first two with one profile folder, the third with another and
// the fourth with a third folder and browser arguments of its own window,
// against the stand-in loader beside it. Prints nothing; the stand-in records.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frelt/core/host.hpp"
#include "frelt/win32/webview_provider.hpp"

namespace {

// A host that answers everything plainly; only the runtime's side is looked at.
class QuietHost final : public frelt::Host {
public:
    const frelt::Context& context() const override { return m_context; }
    const frelt::Logger& log() const override { return m_log; }
    std::string origin() const override { return "http://main.localhost"; }
    void on_ready() override {}
    frelt::HttpResponse serve(std::string_view) const override { return {}; }
    void on_message(const frelt::CallSource&, std::string_view, frelt::PostedSize,
                    frelt::PageSink) override {}
    void on_frame_message(std::string_view, frelt::PageSink) override {}
    void invoke(std::string_view, frelt::CallSource, frelt::AnswerSink answer) override {
        answer({frelt::InvokeAnswer::Kind::error, "no commands here"});
    }
    std::vector<frelt::InitScript> init_scripts(std::string_view) const override { return {}; }
    frelt::NavigationVerdict on_navigation(std::string_view, std::string_view) override {
        return frelt::NavigationVerdict::allow;
    }
    frelt::DocumentToken on_page_load(std::string_view, std::string_view) override { return 0; }
    void on_drag(std::string_view, const frelt::DragEvent&) override {}
    frelt::CrashVerdict on_content_crashed(std::string_view, std::string_view) override {
        return {};
    }
    void on_window_closed(std::string_view) override {}
    void on_menu_item(std::string_view, std::uint32_t) override {}
    void on_tray_event(std::uint32_t, const frelt::TrayEvent&) override {}

private:
    frelt::Context m_context;
    frelt::Logger m_log;
};

void pump_for(DWORD milliseconds) {
    ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

}  // namespace

int wmain() {
    auto found = frelt::win32::find_webview_provider();
    if (!found) {
        return 2;
    }
    auto runtime = std::move(found.value());

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TwoWebviewsProbe";
    RegisterClassW(&window_class);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    frelt::platform::Path shared = frelt::platform::Path(temp) / L"profile-shared";
    frelt::platform::Path other = frelt::platform::Path(temp) / L"profile-other";
    frelt::platform::Path own = frelt::platform::Path(temp) / L"profile-own-arguments";
    struct View {
        frelt::platform::Path folder;
        std::optional<std::string> browser_arguments;
    };
    const View wanted[] = {{shared, {}}, {shared, {}}, {other, {}}, {own, "--lang=fr"}};

    QuietHost host;
    std::vector<HWND> windows;
    std::vector<std::unique_ptr<frelt::WindowConfig>> configs;
    std::vector<std::unique_ptr<frelt::win32::WebView>> views;
    for (const auto& [folder, browser_arguments] : wanted) {
        HWND window = CreateWindowExW(0, L"TwoWebviewsProbe", L"probe", WS_OVERLAPPEDWINDOW, 0, 0,
                                      400, 300, nullptr, nullptr, window_class.hInstance, nullptr);
        auto config = std::make_unique<frelt::WindowConfig>();
        config->label = "view" + std::to_string(windows.size());
        config->additional_browser_args = browser_arguments;
        frelt::win32::WebViewParams params;
        params.parent = window;
        params.config = config.get();
        params.start_url = "http://main.localhost/";
        params.data_directory = folder;
        auto view = runtime->create(host, params);
        if (!view) {
            return 3;
        }
        // Asked for before the first document has begun: it must run in it.
        view.value()->eval_script("window.early = '" + config->label + "';");
        views.push_back(std::move(view.value()));
        windows.push_back(window);
        configs.push_back(std::move(config));
        // create() returns once its web view exists: the second view of the
        // folder finds the first one's environment made.
    }
    pump_for(1500);
    views.clear();
    pump_for(300);
    for (HWND window : windows) {
        DestroyWindow(window);
    }
    return 0;
}
