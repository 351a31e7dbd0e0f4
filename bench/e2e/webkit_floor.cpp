// The floor the window benchmarks compare against: the least a WebKitGTK
// program does to show a page, with no shell around it.
//   webkit_floor page      one 800x600 window showing a white page from memory
//   webkit_floor echo N    N sequential round trips through a bare message
//                          handler with reply; prints "round_trips_per_second R"
//   webkit_floor serve DIR SCRIPT [PROBE]
//                          the files of DIR, with SCRIPT as /matter.min.js,
//                          read into memory and served from a bare loopback
//                          HTTP server, sound included; PROBE, if given, is
//                          a script run ahead of the page whose
//                          messages to the "report" handler go to stdout.
//                          With FLOOR_CONNECTION_CLOSE=1 in the environment
//                          every answer says "Connection: close", and the
//                          server closes the connection after it
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

// Files by path, read before the window opens; answers every GET in full.
struct Files {
    std::map<std::string, std::string> bodies;
    bool close_connections = false;
};

const char* content_type(const std::string& path) {
    if (path.ends_with(".html"))
        return "text/html";
    if (path.ends_with(".js"))
        return "text/javascript";
    if (path.ends_with(".png"))
        return "image/png";
    if (path.ends_with(".mp3"))
        return "audio/mpeg";
    return "application/octet-stream";
}

void on_file_request(SoupServer* /*server*/, SoupServerMessage* message, const char* path,
                     GHashTable* /*query*/, gpointer data) {
    const auto* files = static_cast<const Files*>(data);
    std::string key = std::string(path) == "/" ? "/index.html" : path;
    auto found = files->bodies.find(key);
    if (found == files->bodies.end()) {
        soup_server_message_set_status(message, 404, nullptr);
        return;
    }
    soup_message_headers_remove(soup_server_message_get_request_headers(message), "Range");
    soup_server_message_set_status(message, 200, nullptr);
    if (files->close_connections) {
        soup_message_headers_replace(soup_server_message_get_response_headers(message),
                                     "Connection", "close");
    }
    soup_server_message_set_response(message, content_type(key), SOUP_MEMORY_STATIC,
                                     found->second.data(), found->second.size());
}

void on_report(WebKitUserContentManager* /*manager*/, WebKitJavascriptResult* result,
               gpointer /*data*/) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    std::printf("%s\n", text);
    std::fflush(stdout);
    g_free(text);
}

// Serves the page's files on 127.0.0.1 and returns the address of its root.
std::string serve(Files& files, const char* folder, const char* script) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.bodies["/" + entry.path().filename().string()] = read_file(entry.path().c_str());
        }
    }
    files.bodies["/matter.min.js"] = read_file(script);
    SoupServer* server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server, nullptr, on_file_request, &files, nullptr);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    if (soup_server_listen(server, address, static_cast<SoupServerListenOptions>(0), nullptr) ==
        FALSE) {
        std::fprintf(stderr, "webkit_floor: cannot listen on 127.0.0.1\n");
        std::exit(1);
    }
    GSList* uris = soup_server_get_uris(server);
    char* root = g_uri_to_string(static_cast<GUri*>(uris->data));
    std::string url = root;
    g_free(root);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    g_object_unref(address);
    g_object_unref(loopback);
    return url;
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
    // As the shell does: sound may start without a gesture.
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    WebKitWebsitePolicies* policies =
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager, "settings",
                                settings, "website-policies", policies, nullptr));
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
    } else if (mode == "serve" && argc > 3) {
        static Files files;
        files.close_connections = g_strcmp0(g_getenv("FLOOR_CONNECTION_CLOSE"), "1") == 0;
        std::string url = serve(files, argv[2], argv[3]);
        if (argc > 4) {
            std::string probe = read_file(argv[4]);
            WebKitUserScript* script = webkit_user_script_new(
                probe.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
            webkit_user_content_manager_add_script(manager, script);
            webkit_user_script_unref(script);
            webkit_user_content_manager_register_script_message_handler(manager, "report");
            g_signal_connect(manager, "script-message-received::report", G_CALLBACK(on_report),
                             nullptr);
        }
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url.c_str());
    } else {
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), k_page, nullptr);
    }
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
