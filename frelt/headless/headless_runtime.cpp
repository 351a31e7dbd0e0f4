#include "headless_runtime.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "../core/base64.hpp"
#include "../core/bridge/bounded_json.hpp"
#include "../core/json.hpp"

namespace frelt {

namespace {

Monitor virtual_monitor() {
    Monitor monitor;
    monitor.name = "virtual";
    monitor.size = {1920, 1080};
    monitor.work_area_size = {1920, 1080};
    return monitor;
}

Json error_line(std::string_view message) {
    return Json{{"error", message}};
}

// Environment-derived folders, as far as a headless run can know them.
std::optional<std::filesystem::path> env_path(const char* name) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
        return std::filesystem::path(value);
    }
    return std::nullopt;
}

std::optional<std::string> optional_text(const Json& request, const char* key) {
    if (request.contains(key) && request[key].is_string()) {
        return request[key].get<std::string>();
    }
    return std::nullopt;
}

Json answer_json(const InvokeAnswer& given) {
    switch (given.kind) {
        case InvokeAnswer::Kind::error:
            return Json{{"err", given.payload}};
        case InvokeAnswer::Kind::bytes:
            return Json{{"bytes", base64_encode(std::span(
                                      reinterpret_cast<const std::uint8_t*>(given.payload.data()),
                                      given.payload.size()))}};
        case InvokeAnswer::Kind::reply:
            break;
    }
    return Json{{"ok", Json::parse(given.payload, nullptr, false)}};
}

}  // namespace

class HeadlessRuntime::VirtualWindow final : public RuntimeWindow {
public:
    VirtualWindow(const WindowConfig& config, std::string_view url)
        : m_config(config), m_url(url) {}

    std::string_view label() const override { return m_config.label; }
    const std::string& url() const { return m_url; }

    WindowState state() const override {
        WindowState state;
        state.title = m_config.title;
        auto width = static_cast<std::uint32_t>(m_config.width);
        auto height = static_cast<std::uint32_t>(m_config.height);
        state.inner_size = {width, height};
        state.outer_size = {width, height};
        state.scale_factor = 1.0;
        state.fullscreen = m_config.fullscreen;
        state.maximized = m_maximized;
        state.visible = m_config.visible;
        state.focused = m_config.focus;
        state.decorated = m_config.decorations;
        state.resizable = m_config.resizable;
        state.maximizable = m_config.maximizable;
        state.minimizable = m_config.minimizable;
        state.closable = m_config.closable;
        state.always_on_top = m_config.always_on_top;
        state.theme = m_config.theme.value_or(Theme::light);
        state.webview_size = {width, height};
        return state;
    }

    std::optional<Monitor> current_monitor() const override { return virtual_monitor(); }
    void toggle_maximize() override { m_maximized = !m_maximized; }
    void eval_script(std::string_view script) override { m_scripts.emplace_back(script); }
    std::vector<std::string> take_scripts() { return std::exchange(m_scripts, {}); }

private:
    WindowConfig m_config;
    std::string m_url;
    bool m_maximized = false;
    std::vector<std::string> m_scripts;
};

HeadlessRuntime::HeadlessRuntime(std::istream& in, std::ostream& out) : m_in(in), m_out(out) {}
HeadlessRuntime::~HeadlessRuntime() = default;

Result<int> HeadlessRuntime::run(Host& host) {
    host.on_ready();
    std::string line;
    while (!m_exit_status && std::getline(m_in, line)) {
        m_out << answer_line(host, line) << '\n' << std::flush;
    }
    // The input ending is a session ending normally.
    return m_exit_status.value_or(0);
}

Json HeadlessRuntime::close_line(Host& host, const Json& request) {
    if (!request["close"].is_string()) {
        return error_line("\"close\" must be a window label");
    }
    auto label = request["close"].get<std::string>();
    auto found = std::find_if(m_windows.begin(), m_windows.end(),
                              [&](const auto& window) { return window->label() == label; });
    if (found == m_windows.end()) {
        return error_line("there is no window labelled `" + label + "`");
    }
    m_windows.erase(found);
    m_documents.erase(label);
    m_menus.forget_window(label);
    host.on_window_closed(label);
    return Json{{"closed", label}};
}

Json HeadlessRuntime::windows_line() const {
    Json list = Json::array();
    for (const auto& window : m_windows) {
        list.push_back({{"label", window->label()}, {"url", window->url()}});
    }
    return Json{{"windows", std::move(list)}};
}

// The sender a web view would report for a line: its labels and the document
// it shows. A line from an address other than the shown document's is a page
// that navigated there first.
Result<CallSource> HeadlessRuntime::sender(Host& host, const Json& request) {
    for (const char* key : {"url", "window", "webview"}) {
        if (request.contains(key) && !request[key].is_string()) {
            return Error{"\"" + std::string(key) + "\" must be a string"};
        }
    }
    auto webview = optional_text(request, "webview").value_or("main");
    auto url = optional_text(request, "url");
    auto shown = m_documents.find(webview);
    if (shown == m_documents.end() || (url && *url != shown->second.url)) {
        auto address = url.value_or(host.origin() + "/");
        auto token = host.on_page_load(webview, address);
        shown = m_documents.insert_or_assign(webview, Document{token, address}).first;
    }
    return CallSource{shown->second.url, optional_text(request, "window").value_or("main"), webview,
                      shown->second.token};
}

// Each call gets a number; its answer is this line's answer when it comes
// before the line is done, and a "late" entry of a later line otherwise.
Json HeadlessRuntime::call_line(std::uint64_t number) {
    auto answered = m_answers.find(number);
    if (answered == m_answers.end()) {
        return Json{{"pending", number}};
    }
    auto answer = std::move(answered->second);
    m_answers.erase(answered);
    return answer;
}

// Turns a probe "invoke" line into the bridge's wire message and the sender
// that a web view would report, then answers through the host's dispatch.
Json HeadlessRuntime::invoke_line(Host& host, const Json& request) {
    if (!request["invoke"].is_string()) {
        return error_line("\"invoke\" must be a command name");
    }
    Json message{{"cmd", request["invoke"]}};
    if (request.contains("bytes")) {
        if (!request["bytes"].is_string()) {
            return error_line("\"bytes\" must be base64 text");
        }
        message["bytes"] = request["bytes"];
    } else {
        message["args"] = request.contains("args") ? request["args"] : Json::object();
    }
    auto source = sender(host, request);
    if (!source) {
        return error_line(source.error().message);
    }
    auto number = ++m_calls;
    host.invoke(message.dump(), std::move(*source), [this, number](const InvokeAnswer& given) {
        m_answers[number] = answer_json(given);
    });
    return call_line(number);
}

// Posts a text as a page's transport would ({"frame": true}: from a frame
// inside the page); the answer is the host's text, as it is.
Json HeadlessRuntime::post_line(Host& host, const Json& request) {
    if (!request["post"].is_string()) {
        return error_line("\"post\" must be the text a transport posts");
    }
    const auto& text = request["post"].get_ref<const std::string&>();
    auto number = ++m_calls;
    PageSink reply = [this, number](std::string answer) {
        m_answers[number] = Json{{"text", std::move(answer)}};
    };
    if (request.contains("frame") && request["frame"] == true) {
        host.on_frame_message(text, std::move(reply));
    } else {
        auto source = sender(host, request);
        if (!source) {
            return error_line(source.error().message);
        }
        host.on_message(*source, text, PostedSize::within_bound, std::move(reply));
    }
    return call_line(number);
}

// A new document in a web view, as a navigation or a reload commits one.
Json HeadlessRuntime::navigate_line(Host& host, const Json& request) {
    if (!request["navigate"].is_string()) {
        return error_line("\"navigate\" must be a web view label");
    }
    if (request.contains("url") && !request["url"].is_string()) {
        return error_line("\"url\" must be a string");
    }
    auto webview = request["navigate"].get<std::string>();
    auto shown = m_documents.find(webview);
    auto url = optional_text(request, "url")
                   .value_or(shown != m_documents.end() ? shown->second.url : host.origin() + "/");
    auto token = host.on_page_load(webview, url);
    m_documents.insert_or_assign(webview, Document{token, url});
    return Json{{"navigated", webview}, {"document", token}};
}

Json HeadlessRuntime::choose_line(Host& host, const Json& request) {
    if (!request["choose"].is_number_unsigned() ||
        (request.contains("window") && !request["window"].is_string())) {
        return error_line("\"choose\" must be an item key, \"window\" a window label");
    }
    auto key = request["choose"].get<std::uint32_t>();
    host.on_menu_item(optional_text(request, "window").value_or(""), key);
    return Json{{"chosen", key}};
}

Json HeadlessRuntime::tray_event_line(Host& host, const Json& request) {
    if (!request["tray_event"].is_number_unsigned()) {
        return error_line("\"tray_event\" must be a tray key");
    }
    TrayEvent event;
    auto kind = optional_text(request, "kind").value_or("click");
    for (auto candidate : {TrayEventKind::click, TrayEventKind::double_click, TrayEventKind::enter,
                           TrayEventKind::leave}) {
        if (tray_event_name(candidate) == kind) {
            event.kind = candidate;
        }
    }
    auto button = optional_text(request, "button").value_or("left");
    for (auto candidate : {MouseButton::left, MouseButton::right, MouseButton::middle}) {
        if (mouse_button_name(candidate) == button) {
            event.button = candidate;
        }
    }
    auto coordinate = [&](const char* name) {
        return request.contains(name) && request[name].is_number_integer()
                   ? static_cast<std::int32_t>(request[name].get<std::int64_t>())
                   : 0;
    };
    event.position = {coordinate("x"), coordinate("y")};
    auto key = request["tray_event"].get<std::uint32_t>();
    host.on_tray_event(key, event);
    return Json{{"tray_event", key}};
}

Json HeadlessRuntime::scripts_line(const Json& request) {
    if (!request["scripts"].is_string()) {
        return error_line("\"scripts\" must be a window label");
    }
    auto label = request["scripts"].get<std::string>();
    for (auto& window : m_windows) {
        if (window->label() == label) {
            return Json{{"scripts", window->take_scripts()}};
        }
    }
    return error_line("there is no window labelled `" + label + "`");
}

std::string HeadlessRuntime::answer_line(Host& host, std::string_view line) {
    // Read like a page's message, so the bridge's nesting limit holds here too.
    auto read = parse_page_json(line);
    if (!read) {
        return error_line(read.error().message).dump();
    }
    const auto& request = *read;
    Json answer;
    if (!request.is_object()) {
        answer = error_line("expected a JSON object per line");
    } else if (request.contains("get")) {
        if (!request["get"].is_string()) {
            answer = error_line("\"get\" must be a URL string");
        } else {
            // Request headers change nothing: the handler answers every file in full.
            auto response = host.serve(request["get"].get<std::string>());
            Json headers = Json::array();
            for (const auto& [name, value] : response.headers) {
                headers.push_back({name, value});
            }
            answer = {{"status", response.status},
                      {"headers", headers},
                      {"body", base64_encode(response.body)}};
        }
    } else if (request.contains("origin")) {
        answer = {{"origin", host.origin()}};
    } else if (request.contains("invoke")) {
        answer = invoke_line(host, request);
    } else if (request.contains("post")) {
        answer = post_line(host, request);
    } else if (request.contains("navigate")) {
        answer = navigate_line(host, request);
    } else if (request.contains("windows")) {
        answer = windows_line();
    } else if (request.contains("close")) {
        answer = close_line(host, request);
    } else if (request.contains("menus")) {
        answer = {{"menus", m_menus.report()}};
    } else if (request.contains("menu_calls")) {
        answer = {{"menu_calls", m_menus.take_calls()}};
    } else if (request.contains("refuse_menus")) {
        const auto count = request["refuse_menus"];
        if (!count.is_number_unsigned()) {
            answer = error_line("\"refuse_menus\" takes a count");
        } else {
            m_menus.refuse_bars(count.get<std::size_t>());
            answer = {{"refuse_menus", count}};
        }
    } else if (request.contains("choose")) {
        answer = choose_line(host, request);
    } else if (request.contains("tray_event")) {
        answer = tray_event_line(host, request);
    } else if (request.contains("scripts")) {
        answer = scripts_line(request);
    } else {
        answer = error_line(
            "unknown request: expected \"get\", \"origin\", \"invoke\", \"post\", "
            "\"navigate\", \"windows\", \"close\", \"menus\", \"menu_calls\", "
            "\"refuse_menus\", \"choose\", "
            "\"tray_event\" or \"scripts\"");
    }
    // Answers that came during this line for calls of earlier lines.
    if (!m_answers.empty() && answer.is_object()) {
        Json late = Json::array();
        for (auto& [number, given] : m_answers) {
            given["call"] = number;
            late.push_back(std::move(given));
        }
        m_answers.clear();
        answer["late"] = std::move(late);
    }
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Result<void> HeadlessRuntime::create_window(const WindowConfig& config, std::string_view url) {
    m_windows.push_back(std::make_unique<VirtualWindow>(config, url));
    return {};
}

std::vector<RuntimeWindow*> HeadlessRuntime::windows() {
    std::vector<RuntimeWindow*> windows;
    for (auto& window : m_windows) {
        windows.push_back(window.get());
    }
    return windows;
}

std::vector<Monitor> HeadlessRuntime::monitors() const {
    return {virtual_monitor()};
}
std::optional<Monitor> HeadlessRuntime::primary_monitor() const {
    return virtual_monitor();
}

std::optional<std::filesystem::path> HeadlessRuntime::base_directory(BaseDirectory kind) const {
    auto home = env_path("HOME");
    switch (kind) {
        case BaseDirectory::home:
            return home;
        case BaseDirectory::temp:
            return std::filesystem::temp_directory_path();
        default:
            return std::nullopt;
    }
}

// A headless run never hands anything to the desktop.
Result<void> HeadlessRuntime::open_url(std::string_view url, std::optional<std::string_view>) {
    return Error{"cannot open " + std::string(url) + " without a desktop"};
}
Result<void> HeadlessRuntime::open_path(const std::filesystem::path& path,
                                        std::optional<std::string_view>) {
    return Error{"cannot open " + path.string() + " without a desktop"};
}
void HeadlessRuntime::reveal_items(std::span<const std::filesystem::path>, RevealDone done) {
    done(Error{"cannot reveal items without a desktop"});
}

std::unique_ptr<Runtime> make_runtime() {
    return std::make_unique<HeadlessRuntime>(std::cin, std::cout);
}

}  // namespace frelt
