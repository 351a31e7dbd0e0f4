// The rules every backend keeps, decided once by the application: window
// labels, start addresses, the app-local origin, navigations, drags and the
// end of the program. Driven through the headless runtime as a backend would.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bridge_fixtures.hpp"
#include "frelt/core/app.hpp"
#include "frelt/core/fatal.hpp"
#include "frelt/core/plugins/core_plugins.hpp"
#include "frelt/core/url/app_origin.hpp"
#include "frelt/headless/headless_runtime.hpp"
#include "generated.hpp"

namespace {

using frelt::Json;

frelt::WindowConfig window(std::string label) {
    frelt::WindowConfig config;
    config.label = std::move(label);
    return config;
}

// The application on a headless runtime that reads `input` and whose answers
// are kept line by line.
struct HeadlessApp {
    explicit HeadlessApp(std::vector<frelt::WindowConfig> windows, std::string input = "")
        : in(std::move(input)),
          runtime(in, out),
          app(context(std::move(windows)), frelt::core_plugins(), {}, runtime) {}

    static frelt::Context context(std::vector<frelt::WindowConfig> windows) {
        auto built = app_generated::generate_context();
        built.config.app.windows = std::move(windows);
        return built;
    }

    std::vector<Json> answers() const {
        std::vector<Json> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(Json::parse(line));
        }
        return lines;
    }

    std::istringstream in;
    std::ostringstream out;
    frelt::HeadlessRuntime runtime;
    frelt::App app;
};

TEST(AppRules, CreatesTheConfiguredWindowsAtTheirStartAddresses) {
    auto hidden = window("later");
    hidden.create = false;
    auto panel = window("panel");
    panel.url.value = "panel/index.html";
    auto docs = window("docs");
    docs.url = {frelt::WebviewUrl::Kind::external, "https://example.com/docs"};
    HeadlessApp headless({window("main"), hidden, panel, docs}, "{\"windows\": true}\n");

    ASSERT_EQ(headless.runtime.run(headless.app).value(), 0);
    EXPECT_EQ(headless.answers().at(0), Json::parse(R"({"windows": [
                  {"label": "main", "url": "http://main.localhost/"},
                  {"label": "panel", "url": "http://main.localhost/panel/index.html"},
                  {"label": "docs", "url": "https://example.com/docs"}]})"));

    // A second window of a label that is open is refused; a new label is not.
    auto again = headless.app.create_window(window("main"));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "a window labelled `main` already exists");
    EXPECT_TRUE(headless.app.create_window(window("later")));
    EXPECT_EQ(headless.runtime.windows().size(), 4U);
}

TEST(AppRules, StartAddressOfEachKindOfPageEntry) {
    struct Case {
        frelt::WebviewUrl url;
        std::string expected;
    };
    using Kind = frelt::WebviewUrl::Kind;
    for (const auto& c : std::vector<Case>{
             {{Kind::app, "index.html"}, "http://127.0.0.1:5000/"},
             {{Kind::app, ""}, "http://127.0.0.1:5000/"},
             {{Kind::app, "about.html"}, "http://127.0.0.1:5000/about.html"},
             {{Kind::app, "/a/b.html?x=1"}, "http://127.0.0.1:5000/a/b.html?x=1"},
             {{Kind::external, "https://example.com/"}, "https://example.com/"},
         }) {
        auto config = window("main");
        config.url = c.url;
        EXPECT_EQ(frelt::start_url(config, "http://127.0.0.1:5000"), c.expected) << c.url.value;
    }
}

TEST(AppRules, ADuplicateLabelInTheConfigurationIsFatalAtStart) {
    HeadlessApp headless({window("main"), window("main")});
    EXPECT_EXIT({ (void)headless.runtime.run(headless.app); },
                ::testing::ExitedWithCode(frelt::fatal_exit_status),
                "^fatal: Failed to setup app: a window labelled `main` already exists\n$");
}

TEST(AppRules, ClosingTheLastWindowEndsTheLoopWithZero) {
    HeadlessApp headless({window("main"), window("panel")}, R"({"close": "panel"}
{"windows": true}
{"close": "nobody"}
{"close": "main"}
{"origin": true}
)");
    auto status = headless.runtime.run(headless.app);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    // Nothing after the last close is read.
    EXPECT_EQ(
        headless.answers(),
        (std::vector<Json>{
            Json{{"closed", "panel"}},
            Json::parse(R"({"windows": [{"label": "main", "url": "http://main.localhost/"}]})"),
            Json{{"error", "there is no window labelled `nobody`"}},
            Json{{"closed", "main"}},
        }));
}

// A web view whose content ends at every start, even with the error page
// shown, is not started again and again: the program ends, saying why, with
// the status of a fatal error.
TEST(AppRules, AnErrorPageThatCannotBeShownEitherEndsTheProgram) {
    using Action = frelt::CrashVerdict::Action;
    HeadlessApp headless({window("main")});
    std::vector<Action> actions;
    actions.reserve(5);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) {
        actions.push_back(headless.app.on_content_crashed("main", "crashed").action);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(actions, (std::vector<Action>{Action::reload, Action::reload, Action::reload,
                                            Action::show_error_page, Action::give_up}));
    EXPECT_NE(said.find("fatal: the web content of `main` ended (crashed) while its error page "
                        "was shown; no page can be shown, so the program ends\n"),
              std::string::npos)
        << said;
    auto status = headless.runtime.run(headless.app);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, frelt::fatal_exit_status);
}

TEST(AppRules, TheAppLocalOriginFollowsTheFirstWindowsScheme) {
    auto https = window("main");
    https.use_https_scheme = true;
    for (const auto& [windows, origin] :
         std::vector<std::pair<std::vector<frelt::WindowConfig>, std::string>>{
             {{window("main")}, "http://main.localhost"},
             {{https}, "https://main.localhost"},
             {{window("panel"), https}, "http://main.localhost"},
             {{}, "http://main.localhost"},
         }) {
        HeadlessApp headless(windows, "{\"origin\": true}\n{\"invoke\": \"plugin:app|version\"}\n");
        ASSERT_TRUE(headless.runtime.run(headless.app));
        auto answers = headless.answers();
        ASSERT_EQ(answers.size(), 2U);
        EXPECT_EQ(answers[0], (Json{{"origin", origin}}));
        // A call from the origin's own page is local, whichever scheme it has.
        EXPECT_EQ(answers[1], (Json{{"ok", "0.1.0"}})) << origin;
    }
}

TEST(AppRules, LocalFilesAreNeverNavigatedTo) {
    HeadlessApp headless({window("main")});
    struct Case {
        std::string_view url;
        frelt::NavigationVerdict verdict;
    };
    using frelt::NavigationVerdict;
    for (const auto& c : std::vector<Case>{
             {"file:///etc/passwd", NavigationVerdict::deny},
             {"FILE:///C:/Users/ann/a.html", NavigationVerdict::deny},
             {"File://host/share/x", NavigationVerdict::deny},
             {"http://main.localhost/about.html", NavigationVerdict::allow},
             {"https://example.com/file:///x", NavigationVerdict::allow},
             {"about:blank", NavigationVerdict::allow},
             {"filesystem:http://main.localhost/x", NavigationVerdict::allow},
             {"", NavigationVerdict::allow},
         }) {
        EXPECT_EQ(headless.app.on_navigation("main", c.url), c.verdict) << c.url;
    }
}

// A drag reaches the page as the shell's four events, in the window it is over.
TEST(AppRules, DragStepsBecomeShellEvents) {
    bridge_test::TestApp app;
    auto& main = app.runtime.main_window();
    std::map<std::string, Json> ids;
    for (const char* event :
         {"frelt://drag-enter", "frelt://drag-over", "frelt://drag-drop", "frelt://drag-leave"}) {
        ids[event] =
            app.call("plugin:event|listen", Json{{"event", event}, {"handler", 1}}).reply();
        ASSERT_TRUE(ids[event].is_number()) << event;
    }
    using Kind = frelt::DragEvent::Kind;
    struct Case {
        frelt::DragEvent drag;
        std::string event;
        Json payload;
    };
    for (const auto& c : std::vector<Case>{
             {{Kind::enter, {"/tmp/a b.png", "/tmp/ü"}, {3, 4}},
              "frelt://drag-enter",
              Json::parse(
                  R"({"paths": ["/tmp/a b.png", "/tmp/ü"], "position": {"x": 3, "y": 4}})")},
             {{Kind::over, {}, {-5, 6}},
              "frelt://drag-over",
              Json::parse(R"({"position": {"x": -5, "y": 6}})")},
             {{Kind::drop, {"/tmp/a b.png"}, {7, 8}},
              "frelt://drag-drop",
              Json::parse(R"({"paths": ["/tmp/a b.png"], "position": {"x": 7, "y": 8}})")},
             {{Kind::leave, {}, {}}, "frelt://drag-leave", Json::object()},
         }) {
        main.scripts.clear();
        app.app.on_drag("main", c.drag);
        // Only the window the drag is over hears it.
        app.app.on_drag("other", c.drag);
        ASSERT_EQ(main.scripts.size(), 1U) << c.event;
        const std::array<frelt::EventCallback, 1> callback{{{1, ids[c.event]}}};
        EXPECT_EQ(main.scripts[0], frelt::event_delivery_script(c.event, c.payload, callback))
            << c.event;
    }
}

}  // namespace
