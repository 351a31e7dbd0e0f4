// The whole path of a message from outside: JSON lines as the probe reads
// them, through the bridge's decoding, the access check and every plug-in, to
// the answer line. Lines run in order against one application, so a listen
// can meet an emit and an image its rgba. A repeat marker lets a short input
// stand for nesting a million levels deep or a text of megabytes:
//   0x01 E L FRAGMENT   FRAGMENT (L bytes) repeated 2^(E mod 21) times
// Checked: every line gets exactly one answer, a JSON object of a known shape.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "frelt/core/app.hpp"
#include "frelt/core/bridge/bounded_json.hpp"
#include "frelt/core/json.hpp"
#include "frelt/core/plugins/core_plugins.hpp"
#include "frelt/core/plugins/opener.hpp"
#include "frelt/headless/headless_runtime.hpp"
#include "generated.hpp"
#include "lib/commands.hpp"

namespace {

constexpr std::size_t k_max_expanded = 4 * 1024 * 1024;
constexpr std::size_t k_max_lines = 16;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::string expand(std::string_view input) {
    std::string out;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] != '\x01' || i + 2 >= input.size()) {
            out += input[i];
            continue;
        }
        auto times = std::size_t{1} << (static_cast<unsigned char>(input[i + 1]) % 21);
        auto length =
            std::min<std::size_t>(static_cast<unsigned char>(input[i + 2]), input.size() - i - 3);
        auto fragment = input.substr(i + 3, length);
        i += 2 + length;
        for (std::size_t n = 0; n < times && out.size() + fragment.size() <= k_max_expanded; ++n) {
            out += fragment;
        }
    }
    return out;
}

const frelt::Context& base_context() {
    static const frelt::Context context = app_generated::generate_context();
    return context;
}

// Of a known shape, and an "invoke" line is answered on its own line: every
// command answers before it returns. (A "post" of a text that is no call of
// the transport has nobody to answer, so it may stay pending.)
bool known_answer(const frelt::Json& answer, std::string_view line) {
    constexpr std::array<std::string_view, 15> k_keys{
        "ok",   "err",     "bytes", "error",     "status",   "headers", "body",  "origin",
        "text", "pending", "late",  "navigated", "document", "windows", "closed"};
    if (!answer.is_object() || answer.empty()) {
        return false;
    }
    for (const auto& [key, value] : answer.items()) {
        if (std::find(k_keys.begin(), k_keys.end(), key) == k_keys.end()) {
            return false;
        }
    }
    auto request = frelt::parse_page_json(line);
    bool invoked = request && request->is_object() && request->contains("invoke");
    return !(invoked && answer.contains("pending"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto text = expand(std::string_view(reinterpret_cast<const char*>(bytes), size));
    std::istringstream in;
    std::ostringstream out;
    frelt::HeadlessRuntime runtime(in, out);
    auto plugins = frelt::core_plugins();
    plugins.push_back(frelt::make_opener_plugin({.open_js_links = true}));
    frelt::App app(base_context(), std::move(plugins), vorle::handle_command, runtime);
    app.on_ready();

    std::string_view rest = text;
    for (std::size_t n = 0; n < k_max_lines && !rest.empty(); ++n) {
        auto end = rest.find('\n');
        auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        auto answer = runtime.answer_line(app, line);
        check(answer.find('\n') == std::string::npos);
        check(known_answer(frelt::Json::parse(answer, nullptr, false), line));
    }
    return 0;
}
