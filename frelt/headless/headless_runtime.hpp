#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/host.hpp"
#include "../core/json.hpp"
#include "../core/runtime.hpp"
#include "headless_menus.hpp"

namespace frelt {

// A runtime without a display: windows are virtual (their configured size at
// scale 1), and the "event loop" reads JSON Lines requests from `in` and writes
// exactly one JSON line per request to `out`:
//   {"get": URL, "headers": {...}}           -> {"status", "headers", "body": BASE64}
//   {"origin": true}                         -> {"origin": TEXT}
//   {"windows": true}                        -> {"windows": [{"label", "url"}]}
//   {"close": LABEL}                         -> {"closed": LABEL}, the window is gone
//                                               (after the last one the loop ends)
//   {"invoke": CMD, "args": JSON | "bytes": BASE64, "url"?, "window"?, "webview"?}
//                                            -> {"ok": REPLY} | {"bytes": BASE64} | {"err": TEXT}
//                                               | {"pending": N}, its answer still to come
//   {"post": TEXT, "url"?, "window"?, "webview"?, "frame"?}
//                                            -> {"text": ANSWER} | {"pending": N}: the text a
//                                               page's transport posts and the host's answer
//   {"navigate": LABEL, "url"?}              -> {"navigated": LABEL, "document": TOKEN}: the
//                                               web view commits a new document (the same
//                                               address again without "url": a reload)
//   {"menus": true}                          -> {"menus": what HeadlessMenus::report says}
//   {"menu_calls": true}                     -> {"menu_calls": [...]}, the calls the
//                                               menus received since the last such line
//   {"refuse_menus": N}                      -> {"refuse_menus": N}: the next N menu
//                                               bars shown fail, as a desktop may refuse
//   {"choose": KEY, "window"?: LABEL}        -> {"chosen": KEY}, as if the user chose the
//                                               menu item KEY (no window: a tray's menu)
//   {"tray_event": KEY, "kind"?, "button"?, "x"?, "y"?}
//                                            -> {"tray_event": KEY}, a click on the icon
//   {"scripts": LABEL}                       -> {"scripts": [...]}, what ran in the window's
//                                               page (event deliveries) since last asked
//   anything else (or nested too deeply)     -> {"error": TEXT}
// A web view shows the start address until a line names another "url", which
// commits a new document there. An answer that comes after its own line is
// done appears in a later line's "late": [{"call": N, ...}].
class HeadlessRuntime final : public Runtime {
public:
    HeadlessRuntime(std::istream& in, std::ostream& out);
    ~HeadlessRuntime() override;

    Result<int> run(Host& host) override;
    void exit(int status) override { m_exit_status = status; }
    Result<void> create_window(const WindowConfig& config, std::string_view url) override;
    std::vector<RuntimeWindow*> windows() override;
    std::vector<Monitor> monitors() const override;
    std::optional<Monitor> primary_monitor() const override;
    PhysicalPosition cursor_position() const override { return {}; }
    std::optional<std::filesystem::path> base_directory(BaseDirectory kind) const override;
    Result<void> open_url(std::string_view url, std::optional<std::string_view> with) override;
    Result<void> open_path(const std::filesystem::path& path,
                           std::optional<std::string_view> with) override;
    void reveal_items(std::span<const std::filesystem::path> paths, RevealDone done) override;
    MenuBackend* menu_backend() override { return &m_menus; }

    // Answers one request line; exposed for tests.
    std::string answer_line(Host& host, std::string_view line);

private:
    class VirtualWindow;

    Json close_line(Host& host, const Json& request);
    Json windows_line() const;
    Json invoke_line(Host& host, const Json& request);
    Json post_line(Host& host, const Json& request);
    Json navigate_line(Host& host, const Json& request);
    Json choose_line(Host& host, const Json& request);
    Json tray_event_line(Host& host, const Json& request);
    Json scripts_line(const Json& request);
    Json call_line(std::uint64_t number);
    Result<CallSource> sender(Host& host, const Json& request);

    struct Document {
        DocumentToken token = 0;
        std::string url;
    };

    std::istream& m_in;
    std::ostream& m_out;
    std::vector<std::unique_ptr<VirtualWindow>> m_windows;
    HeadlessMenus m_menus;
    std::optional<int> m_exit_status;
    std::map<std::string, Document> m_documents;
    std::uint64_t m_calls = 0;
    // Answers not yet written, by call number.
    std::map<std::uint64_t, Json> m_answers;
};

}  // namespace frelt
