#pragma once

#include <cstddef>
#include <string_view>

#include "../result.hpp"

namespace frelt::platform {

using ThreadJob = void (*)(void* argument);

// Runs job(argument) on a new thread with the given stack size and name, and
// waits until that thread has ended. The error carries the system's own
// description when the thread could not be created.
Result<void> run_thread_and_join(std::string_view name, std::size_t stack_size, ThreadJob job,
                                 void* argument);

}  // namespace frelt::platform
