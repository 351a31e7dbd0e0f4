#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace frelt {

// What a backend does once a web view's content process has ended on its own.
struct CrashVerdict {
    // give_up: even the error page could not be shown; the core ends the
    // program and the backend shows nothing more.
    enum class Action { reload, show_error_page, give_up };
    Action action = Action::reload;
    // The whole document to show instead of the page, for show_error_page.
    std::string error_page;
};

// When a page whose content process ended comes back. A crash is answered with
// a reload from scratch; a page that crashes again soon after each of several
// reloads in a row would only crash forever, so it gets a plain error page;
// when that page's content process ends as soon, too, nothing can be shown
// and there is nothing left to try.
class CrashRecovery {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        int reloads_in_a_row = 3;
        // A crash this soon after the last reload counts as "in a row".
        std::chrono::seconds soon{10};
    };

    CrashRecovery() = default;
    explicit CrashRecovery(Limits limits) : m_limits(limits) {}

    CrashVerdict on_crash(std::string_view webview_label, Clock::time_point now);
    // A closed web view's record goes with it.
    void forget(std::string_view webview_label);

private:
    struct Streak {
        int reloads = 0;
        bool error_page_shown = false;
        Clock::time_point last_reload;  // or the error page's showing
    };

    Limits m_limits;
    std::map<std::string, Streak, std::less<>> m_streaks;
};

}  // namespace frelt
