#pragma once

#include <cstddef>
#include <string_view>

#include "context.hpp"

namespace frelt {

using ContextBuilder = Context (*)();

// Builds the context on a thread of its own with an 8 MiB stack and waits for
// it. Ends the process with status 101 when the thread cannot be created or
// the builder fails.
Context build_context_on_thread(ContextBuilder builder);

inline constexpr std::size_t context_thread_stack_size = std::size_t{8} * 1024 * 1024;
// What the thread is there for, as a debugger or a process viewer shows it.
inline constexpr std::string_view context_thread_name = "context-build";

}  // namespace frelt
