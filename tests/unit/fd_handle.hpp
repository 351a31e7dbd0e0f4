#pragma once

// A POSIX file descriptor (a pipe end, a socket) owned by the shell's one
// handle template: closed once, with its owner.

#include <unistd.h>

#include "frelt/core/handle.hpp"

namespace fd_test {

struct FdTraits {
    using Value = int;
    static int invalid() { return -1; }
    static void release(int fd) { ::close(fd); }
};
using Fd = frelt::Handle<FdTraits>;

}  // namespace fd_test
