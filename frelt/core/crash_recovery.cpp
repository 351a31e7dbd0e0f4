#include "crash_recovery.hpp"

namespace frelt {

namespace {

constexpr std::string_view k_error_page =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page stopped</title></head>"
    "<body style=\"font-family: sans-serif; margin: 2em\"><p>This page stopped working "
    "several times in a row and was not loaded again.</p><p>Close the window and start the "
    "application again.</p></body></html>";

}  // namespace

CrashVerdict CrashRecovery::on_crash(std::string_view webview_label, Clock::time_point now) {
    auto found = m_streaks.find(webview_label);
    if (found == m_streaks.end()) {
        found = m_streaks.emplace(std::string(webview_label), Streak{}).first;
    }
    auto& streak = found->second;
    if (streak.reloads > 0 && now - streak.last_reload >= m_limits.soon) {
        // The page ran a good while since: a fresh crash, not the same one again.
        streak = Streak{};
    }
    if (streak.error_page_shown) {
        return {CrashVerdict::Action::give_up, {}};
    }
    if (streak.reloads >= m_limits.reloads_in_a_row) {
        streak.error_page_shown = true;
        streak.last_reload = now;
        return {CrashVerdict::Action::show_error_page, std::string(k_error_page)};
    }
    ++streak.reloads;
    streak.last_reload = now;
    return {CrashVerdict::Action::reload, {}};
}

void CrashRecovery::forget(std::string_view webview_label) {
    if (auto found = m_streaks.find(webview_label); found != m_streaks.end()) {
        m_streaks.erase(found);
    }
}

}  // namespace frelt
