// The floor the window benchmarks compare against: the least a WebKitGTK
// program does to show a page, with no shell around it.
//   webkit_floor page      one 800x600 window showing a white page from memory
//   webkit_floor file HTML [SCRIPT]
//                          the same window showing an HTML file from memory,
//                          with SCRIPT's text put in place of the document's
//                          one external script element
//   webkit_floor echo N    N sequential round trips through a bare message
//                          handler with reply; prints "round_trips_per_second R"
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

constexpr const char* k_page =
    "<!DOCTYPE html><html><head><meta charset='UTF-8'></head>"
    "<body style='margin:0;background:#ffffff'></body></html>";

constexpr const char* k_echo_page = R"(<!DOCTYPE html><html><body><script>
(async function () {
    const rounds = Number(location.hash.slice(1));
    const message = JSON.stringify({ cmd: 'greet', args: { name: 'bench' } });
    const started = performance.now();
    for (let i = 0; i < rounds; i++) {
        await window.webkit.messageHandlers.echo.postMessage(message);
    }
    const seconds = (performance.now() - started) / 1000;
    window.webkit.messageHandlers.done.postMessage(String(rounds / seconds));
})();
</script></body></html>)";

gboolean on_echo(WebKitUserContentManager* /*manager*/, JSCValue* value,
                 WebKitScriptMessageReply* reply, gpointer /*data*/) {
    webkit_script_message_reply_return_value(reply, value);
    return TRUE;
}

void on_done(WebKitUserContentManager* /*manager*/, WebKitJavascriptResult* result,
             gpointer /*data*/) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    char* text = jsc_value_to_string(value);
    std::printf("round_trips_per_second %s\n", text);
    std::fflush(stdout);
    g_free(text);
    gtk_main_quit();
}

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The document with its external script inlined, read before the window opens.
std::string inlined_document(const char* html_path, const char* script_path) {
    std::string html = read_file(html_path);
    if (script_path == nullptr) {
        return html;
    }
    std::string script = read_file(script_path);
    std::smatch tag;
    static const std::regex external(R"(<script src="[^"]*"[^>]*></script>)");
    if (std::regex_search(html, tag, external)) {
        html.replace(tag.position(0), tag.length(0), "<script>" + script + "</script>");
    }
    return html;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const std::string mode = argc > 1 ? argv[1] : "page";

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "webkit-floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    GtkWidget* view = webkit_web_view_new_with_user_content_manager(manager);
    gtk_container_add(GTK_CONTAINER(window), view);

    if (mode == "echo") {
        webkit_user_content_manager_register_script_message_handler_with_reply(manager, "echo",
                                                                               nullptr);
        webkit_user_content_manager_register_script_message_handler(manager, "done");
        g_signal_connect(manager, "script-message-with-reply-received::echo", G_CALLBACK(on_echo),
                         nullptr);
        g_signal_connect(manager, "script-message-received::done", G_CALLBACK(on_done), nullptr);
        std::string base = std::string("http://floor.invalid/#") + (argc > 2 ? argv[2] : "1000");
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), k_echo_page, base.c_str());
    } else if (mode == "file" && argc > 2) {
        static const std::string document = inlined_document(argv[2], argc > 3 ? argv[3] : nullptr);
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), document.c_str(), "http://floor.invalid/");
    } else {
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), k_page, nullptr);
    }
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
