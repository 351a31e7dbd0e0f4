#pragma once

namespace vorle {

// Assembles the application and runs it until its last window closes; returns
// the exit status for main() (0), with everything the run made released. A
// fatal start-up error ends the process with status 101 instead.
int run();

}  // namespace vorle
