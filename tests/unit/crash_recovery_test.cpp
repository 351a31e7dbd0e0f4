// A page whose content process ended is reloaded; one that ends again soon
// after each of several reloads in a row gets an error page instead, and an
// error page that ends as soon is the end.
#include "frelt/core/crash_recovery.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using frelt::CrashRecovery;
using Action = frelt::CrashVerdict::Action;

struct Crash {
    std::string label;
    std::chrono::milliseconds at;
};

std::vector<Action> actions(CrashRecovery& recovery, const std::vector<Crash>& crashes) {
    const auto start = CrashRecovery::Clock::time_point{} + 1h;
    std::vector<Action> seen;
    seen.reserve(crashes.size());
    for (const auto& crash : crashes) {
        seen.push_back(recovery.on_crash(crash.label, start + crash.at).action);
    }
    return seen;
}

TEST(CrashRecovery, ReloadsUntilThePageCrashesSoonAfterSeveralReloadsInARow) {
    const auto reload = Action::reload;
    const auto error = Action::show_error_page;
    const auto give_up = Action::give_up;
    struct Case {
        const char* name;
        std::vector<Crash> crashes;
        std::vector<Action> expected;
    };
    const std::vector<Case> cases{
        {"one crash", {{"main", 0ms}}, {reload}},
        {"four at once",
         {{"main", 0ms}, {"main", 1s}, {"main", 2s}, {"main", 3s}},
         {reload, reload, reload, error}},
        {"the error page ending as soon gives up",
         {{"main", 0ms}, {"main", 1s}, {"main", 2s}, {"main", 3s}, {"main", 4s}},
         {reload, reload, reload, error, give_up}},
        {"and counts from its own showing, not the last reload",
         {{"main", 0ms}, {"main", 1s}, {"main", 2s}, {"main", 9s}, {"main", 18s}},
         {reload, reload, reload, error, give_up}},
        {"an error page that ran a while starts a new count",
         {{"main", 0ms}, {"main", 1s}, {"main", 2s}, {"main", 3s}, {"main", 13s}},
         {reload, reload, reload, error, reload}},
        {"a page that ran a while starts a new count",
         {{"main", 0ms}, {"main", 1s}, {"main", 2s}, {"main", 12s}, {"main", 13s}},
         {reload, reload, reload, reload, reload}},
        {"exactly the limit apart is no longer soon",
         {{"main", 0ms}, {"main", 10s}, {"main", 20s}, {"main", 30s}},
         {reload, reload, reload, reload}},
        {"each web view counts for itself",
         {{"main", 0ms},
          {"other", 100ms},
          {"main", 1s},
          {"other", 1100ms},
          {"main", 2s},
          {"main", 3s},
          {"other", 3100ms}},
         {reload, reload, reload, reload, reload, error, reload}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrashRecovery recovery;
        EXPECT_EQ(actions(recovery, c.crashes), c.expected);
    }
}

TEST(CrashRecovery, TheErrorPageIsADocumentAndAClosedViewIsForgotten) {
    CrashRecovery recovery({.reloads_in_a_row = 1, .soon = 10s});
    const auto now = CrashRecovery::Clock::now();
    EXPECT_EQ(recovery.on_crash("main", now).action, Action::reload);
    auto verdict = recovery.on_crash("main", now + 1s);
    ASSERT_EQ(verdict.action, Action::show_error_page);
    EXPECT_TRUE(verdict.error_page.starts_with("<!DOCTYPE html>"));
    recovery.forget("main");
    EXPECT_EQ(recovery.on_crash("main", now + 2s).action, Action::reload);
}

}  // namespace
