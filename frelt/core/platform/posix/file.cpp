#include "../file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "../../handle.hpp"

namespace frelt::platform {
namespace {

struct FdTraits {
    using Value = int;
    static int invalid() { return -1; }
    static void release(int fd) { ::close(fd); }
};
using Fd = frelt::Handle<FdTraits>;

}  // namespace

std::variant<std::vector<std::uint8_t>, FileRefusal> read_regular_file(const Path& path,
                                                                       std::uint64_t max_bytes) {
    // O_NONBLOCK: opening a FIFO without a writer, or a device, returns at
    // once. Links are followed: what is checked below is what was opened.
    auto fd = Fd::adopt(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        return FileRefusal::not_a_regular_file;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return FileRefusal::not_a_regular_file;
    }
    if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > max_bytes) {
        return FileRefusal::too_large;
    }
    // At most the size it had when opened, should it grow meanwhile.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        auto got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return FileRefusal::read_failed;
        }
        if (got == 0) {
            break;  // it shrank meanwhile: what it holds now
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace frelt::platform
