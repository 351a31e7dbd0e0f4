// The list of scripts every backend injects into a new web view, in order.
#include <gtest/gtest.h>

#include "bridge_fixtures.hpp"
#include "frelt/core/scripts.hpp"

namespace {

using frelt::InitScript;
using frelt::ScriptFrames;

class ScriptPlugin final : public frelt::Plugin {
public:
    ScriptPlugin(std::string name, std::vector<std::string> scripts)
        : m_name(std::move(name)), m_scripts(std::move(scripts)) {}
    std::string_view name() const override { return m_name; }
    std::vector<std::string> init_scripts() const override { return m_scripts; }
    bool handle(std::string_view, frelt::Invoke&, frelt::PluginEnv&) override { return false; }

private:
    std::string m_name;
    std::vector<std::string> m_scripts;
};

std::vector<std::pair<std::string, ScriptFrames>> flatten(const std::vector<InitScript>& scripts) {
    std::vector<std::pair<std::string, ScriptFrames>> out;
    out.reserve(scripts.size());
    for (const auto& s : scripts) {
        out.emplace_back(s.source, s.frames);
    }
    return out;
}

TEST(InitScripts, BridgeThenPluginsThenGlobalScriptsInTheMainFrameOnly) {
    bridge_test::FakeRuntime runtime;
    auto context = app_generated::generate_context();
    context.global_scripts = {"global one", "global two"};
    std::vector<std::unique_ptr<frelt::Plugin>> plugins;
    plugins.push_back(std::make_unique<ScriptPlugin>("a", std::vector<std::string>{"a1", "a2"}));
    plugins.push_back(std::make_unique<ScriptPlugin>("b", std::vector<std::string>{}));
    plugins.push_back(std::make_unique<ScriptPlugin>("c", std::vector<std::string>{"c1"}));
    frelt::App app(std::move(context), std::move(plugins), nullptr, runtime);
    using P = std::pair<std::string, ScriptFrames>;
    auto scripts = flatten(app.init_scripts("main"));
    // First the transport's refusal for frames, the host's own text.
    ASSERT_FALSE(scripts.empty());
    EXPECT_EQ(scripts.front(),
              P("Object.defineProperty(window.__FRELT_INTERNALS__ || {}, 'frameRefusal', "
                "{ value: \"the command bridge is only available to the main frame\" });",
                ScriptFrames::all));
    scripts.erase(scripts.begin());
    EXPECT_EQ(scripts, (std::vector<P>{{std::string(frelt::scripts::bridge()), ScriptFrames::all},
                                       {"a1", ScriptFrames::all},
                                       {"a2", ScriptFrames::all},
                                       {"c1", ScriptFrames::all},
                                       {"global one", ScriptFrames::main_only},
                                       {"global two", ScriptFrames::main_only}}));
}

// As vorle assembles it: the opener's link handler, then the two generated
// global scripts (the API bundle, then the opener's), no prototype freeze.
TEST(InitScripts, VorlesList) {
    bridge_test::TestApp app;
    auto scripts = app.app.init_scripts("main");
    ASSERT_EQ(scripts.size(), 5U);
    EXPECT_NE(scripts[0].source.find("'frameRefusal'"), std::string::npos);
    scripts.erase(scripts.begin());
    EXPECT_EQ(scripts[0].source, frelt::scripts::bridge());
    EXPECT_EQ(scripts[1].source, frelt::scripts::opener_links());
    EXPECT_EQ(scripts[1].frames, ScriptFrames::all);
    EXPECT_NE(scripts[2].source.find("Object.defineProperty(window, '__FRELT__'"),
              std::string::npos);
    EXPECT_NE(scripts[3].source.find("Object.defineProperty(api, 'opener'"), std::string::npos);
    EXPECT_EQ(scripts[2].frames, ScriptFrames::main_only);
    EXPECT_EQ(scripts[3].frames, ScriptFrames::main_only);
    for (const auto& script : scripts) {
        EXPECT_EQ(script.source.find("Object.freeze(Object.prototype)"), std::string::npos);
    }
    // Without link handling the opener adds no script.
    auto plugin = frelt::make_opener_plugin({.open_js_links = false});
    EXPECT_TRUE(plugin->init_scripts().empty());
}

}  // namespace
