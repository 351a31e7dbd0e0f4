#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/host.hpp"
#include "../core/json.hpp"
#include "../core/runtime.hpp"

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
//   anything else (or nested too deeply)     -> {"error": TEXT}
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

    // Answers one request line; exposed for tests.
    std::string answer_line(Host& host, std::string_view line);

private:
    class VirtualWindow;

    Json close_line(Host& host, const Json& request);
    Json windows_line() const;

    std::istream& m_in;
    std::ostream& m_out;
    std::vector<std::unique_ptr<VirtualWindow>> m_windows;
    std::optional<int> m_exit_status;
};

}  // namespace frelt
