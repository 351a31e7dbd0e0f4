#include "app.hpp"

#include <algorithm>
#include <utility>

#include "acl/origin.hpp"
#include "assets/request_handler.hpp"
#include "bridge/bounded_json.hpp"
#include "bridge/call_text.hpp"
#include "bridge/dispatch.hpp"
#include "fatal.hpp"
#include "scripts.hpp"
#include "url/app_origin.hpp"
#include "url/url_origin.hpp"
#include "window_json.hpp"

namespace frelt {

App::App(Context context, std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler,
         Runtime& runtime, Logger log)
    : m_context(std::move(context)),
      m_plugins(std::move(plugins)),
      m_handler(std::move(handler)),
      m_runtime(runtime),
      m_log(std::move(log)),
      m_asset_options(asset_request_options(m_context.config.app.security)),
      m_menus(m_runtime, m_log),
      m_env(m_context, m_runtime, *this, m_events, m_resources, m_menus) {
    m_asset_options.log = &m_log;
}

std::string App::origin() const {
    if (auto served = m_runtime.served_origin()) {
        return std::move(*served);
    }
    return app_local_origin(m_context.config);
}

void App::on_ready() {
    for (const auto& window : m_context.config.app.windows) {
        if (!window.create) {
            continue;
        }
        if (auto created = create_window(window); !created) {
            fatal("Failed to setup app: " + created.error().message);
        }
    }
}

Result<void> App::create_window(const WindowConfig& window) {
    if (find_window(m_runtime, window.label) != nullptr) {
        return Error{"a window labelled `" + window.label + "` already exists"};
    }
    FRELT_TRY_VOID(m_runtime.create_window(window, start_url(window, origin())));
    // An application menu is every window's; a menu that cannot be shown is
    // no reason to fail the window.
    if (auto shown = m_menus.refresh(); !shown) {
        m_log.error("the menus of the new window `" + window.label +
                    "` are not shown: " + shown.error().message);
    }
    return {};
}

HttpResponse App::serve(std::string_view url) const {
    return handle_asset_request(m_context.assets, origin(), url, m_asset_options);
}

void App::on_message(const CallSource& source, std::string_view text, PostedSize size,
                     PageSink reply) {
    auto call = read_posted_call(text);
    if (!call || !reply) {
        return;  // not a call of the transport: there is nobody to answer
    }
    AnswerSink answer = [id = std::string(call->id), reply = std::move(reply)](
                            const InvokeAnswer& given) { reply(answer_text(id, given)); };
    if (size == PostedSize::over_bound || call->message.size() > k_max_message_bytes) {
        if (m_documents->find(source.webview_label, source.document).state !=
            DocumentTable::State::gone) {
            answer({InvokeAnswer::Kind::error, "invalid command call: " + message_too_large()});
        }
        return;
    }
    invoke(call->message, source, std::move(answer));
}

void App::on_frame_message(std::string_view text, PageSink reply) {
    if (auto call = read_posted_call(text); call && reply) {
        reply(answer_text(call->id, {InvokeAnswer::Kind::error, std::string(k_frame_refusal)}));
    }
}

void App::invoke(std::string_view message, CallSource source, AnswerSink answer) {
    auto shown = m_documents->find(source.webview_label, source.document);
    if (shown.state == DocumentTable::State::gone) {
        return;  // its page is gone: nobody would hear the answer
    }
    auto origin = shown.origin;
    if (shown.state == DocumentTable::State::unrecorded) {
        origin = is_local_url(source.url, this->origin()) ? OriginKind::local : OriginKind::remote;
    }
    // A late answer is delivered only while the document that asked is shown:
    // a newer one numbers its calls afresh and would take it for its own.
    AnswerSink guarded = [documents = std::weak_ptr(m_documents), label = source.webview_label,
                          document = source.document,
                          answer = std::move(answer)](InvokeAnswer given) {
        auto table = documents.lock();
        if (answer && table && table->find(label, document).state != DocumentTable::State::gone) {
            answer(std::move(given));
        }
    };
    dispatch_call(message, std::move(source), origin, std::move(guarded), m_handler, m_plugins,
                  m_env);
}

std::vector<InitScript> App::init_scripts(std::string_view /*webview_label*/) const {
    std::vector<InitScript> scripts;
    // The transport, injected before everything, answers a call from a frame
    // with the host's own refusal text.
    scripts.push_back(
        {"Object.defineProperty(window.__FRELT_INTERNALS__ || {}, 'frameRefusal', "
         "{ value: " +
             Json(k_frame_refusal).dump() + " });",
         ScriptFrames::all});
    if (m_context.config.app.security.freeze_prototype) {
        scripts.push_back({"Object.freeze(Object.prototype);", ScriptFrames::all});
    }
    scripts.push_back({std::string(scripts::bridge()), ScriptFrames::all});
    for (const auto& plugin : m_plugins) {
        for (auto& source : plugin->init_scripts()) {
            scripts.push_back({std::move(source), ScriptFrames::all});
        }
    }
    for (auto source : m_context.global_scripts) {
        scripts.push_back({std::string(source), ScriptFrames::main_only});
    }
    return scripts;
}

NavigationVerdict App::on_navigation(std::string_view webview_label, std::string_view url) {
    // A local file is never opened in a window, whether it was dropped,
    // linked or typed.
    if (url_scheme(url) == "file") {
        m_log.debug("refused `" + std::string(webview_label) + "` the navigation to " +
                    std::string(url));
        return NavigationVerdict::deny;
    }
    return NavigationVerdict::allow;
}

DocumentToken App::on_page_load(std::string_view webview_label, std::string_view url) {
    // What the old document held went with it; nothing can reach it any more.
    m_events.forget_webview(webview_label);
    m_resources.forget_webview(webview_label);
    // Whether the page is of the app-local origin is decided once, here, for
    // every call it makes.
    return m_documents->commit(
        webview_label, is_local_url(url, origin()) ? OriginKind::local : OriginKind::remote);
}

void App::on_drag(std::string_view window_label, const DragEvent& drag) {
    emit(drag_event_name(drag.kind), drag_event_payload(drag), window_label);
}

CrashVerdict App::on_content_crashed(std::string_view webview_label, std::string_view reason) {
    auto verdict = m_crashes.on_crash(webview_label, CrashRecovery::Clock::now());
    const std::string ended = "the web content of `" + std::string(webview_label) + "` ended (" +
                              std::string(reason) + ")";
    if (verdict.action == CrashVerdict::Action::give_up) {
        // Starting it again would only end the same way, a process a turn,
        // for as long as the program runs.
        report_fatal(ended +
                     " while its error page was shown; no page can be shown, so the "
                     "program ends");
        m_runtime.exit(fatal_exit_status);
        return verdict;
    }
    // Said whatever the log settings: otherwise a user sees a page start over
    // (or an error page) with no word why.
    const bool reloads = verdict.action == CrashVerdict::Action::reload;
    m_log.notice(ended + "; " +
                 (reloads ? "reloading the page"
                          : "it ended again right after each reload, so an error page is shown "
                            "instead"));
    return verdict;
}

void App::on_window_closed(std::string_view window_label) {
    m_crashes.forget(window_label);
    // Its one web view, of the same label, went with it.
    m_documents->forget(window_label);
    m_menus.forget_window(window_label);
    // What its page held goes with it: tray icons leave the desktop.
    m_resources.forget_webview(window_label);
    // Nothing can refuse the exit request raised when the last window is gone.
    auto windows = m_runtime.windows();
    bool others = std::ranges::any_of(
        windows, [&](const RuntimeWindow* window) { return window->label() != window_label; });
    if (!others) {
        m_runtime.exit(0);
    }
}

void App::on_menu_item(std::string_view window_label, std::uint32_t key) {
    m_menus.activate(window_label, key, m_events);
}

void App::on_tray_event(std::uint32_t key, const TrayEvent& event) {
    m_menus.tray_event(key, event, m_events);
}

void App::emit(std::string_view event, const Json& payload, std::string_view window_label) {
    // Each window has one web view with the window's label.
    std::optional<std::string_view> target;
    if (!window_label.empty()) {
        target = window_label;
    }
    m_events.emit(event, payload, target, m_runtime);
}

}  // namespace frelt
