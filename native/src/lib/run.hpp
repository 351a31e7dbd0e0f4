#pragma once

namespace vorle {

// Assembles the application and runs it. Never returns: the process ends from
// within the event loop (status 0) or on a fatal start-up error (status 101).
[[noreturn]] void run();

}  // namespace vorle
