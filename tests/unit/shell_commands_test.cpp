// The shell's command list against the code that answers and admits commands:
// every listed command reaches a handler unless the list says it is
// deliberately answered "not found", and the authority admits only listed
// commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bridge_fixtures.hpp"
#include "frelt/core/plugins/command_names.hpp"

namespace {

using bridge_test::full_name;
using bridge_test::TestApp;
using frelt::Json;

// An authority that admits every listed command from the main window's page,
// so that what answers is the plug-in, not the access check.
class AdmitEverything {
public:
    AdmitEverything() {
        for (const auto& plugin : frelt::k_shell_commands) {
            for (const auto& command : plugin.commands) {
                m_names.push_back(full_name(plugin.plugin, command.name));
            }
        }
        std::sort(m_names.begin(), m_names.end());
        for (const auto& name : m_names) {
            m_rows.push_back({name, m_entry});
        }
    }

    frelt::Context context() const {
        auto context = app_generated::generate_context();
        context.authority = frelt::Authority(frelt::AuthorityTables{m_rows, {}, {}, {}, false});
        return context;
    }

private:
    static constexpr std::string_view k_any[] = {"*"};
    static constexpr frelt::ResolvedEntry k_entry[] = {
        {frelt::OriginKind::local, {}, k_any, {}, std::nullopt}};
    std::span<const frelt::ResolvedEntry> m_entry{k_entry};
    std::vector<std::string> m_names;
    std::vector<frelt::CommandEntries> m_rows;
};

TEST(ShellCommands, AListedCommandIsNotFoundExactlyWhenTheListSaysSo) {
    AdmitEverything admit;
    std::size_t served = 0;
    for (const auto& plugin : frelt::k_shell_commands) {
        for (const auto& command : plugin.commands) {
            auto name = full_name(plugin.plugin, command.name);
            TestApp app(admit.context());
            auto answers = app.call(name, Json::object());
            ASSERT_EQ(answers.answers.size(), 1U) << name;
            bool not_found = answers.error() == "Command " + name + " not found";
            EXPECT_EQ(not_found, command.served == frelt::Served::not_found)
                << name << ": " << answers.answers[0].payload;
            served += command.served == frelt::Served::yes ? 1 : 0;
        }
    }
    EXPECT_GT(served, 0U);
    // A name outside the list finds no handler even when admitted.
    TestApp app(admit.context());
    EXPECT_EQ(app.call("plugin:app|versions", Json::object()).error(),
              "Command plugin:app|versions not allowed by ACL");
}

TEST(ShellCommands, TheGeneratedAuthorityAdmitsOnlyListedCommands) {
    auto authority = app_generated::authority();
    ASSERT_FALSE(authority.tables().allowed.empty());
    for (const auto& row : authority.tables().allowed) {
        std::string_view name = row.command;
        ASSERT_TRUE(name.starts_with(frelt::k_plugin_prefix)) << name;
        name.remove_prefix(frelt::k_plugin_prefix.size());
        auto bar = name.find('|');
        ASSERT_NE(bar, std::string_view::npos) << row.command;
        EXPECT_TRUE(frelt::find_shell_command(name.substr(0, bar), name.substr(bar + 1)))
            << row.command;
    }
}

}  // namespace
