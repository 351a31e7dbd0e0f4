// The context is built on a thread of its own with an 8 MiB stack; a failure
// there ends the process with status 101 before anything else happens.
#include "frelt/core/context_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

#include "frelt/core/fatal.hpp"

namespace {

struct ThreadFacts {
    std::size_t stack_size = 0;
    std::string name;
    pthread_t thread{};
};

// The builder is a plain function, so it reports through this test-only slot.
ThreadFacts& facts() {
    static ThreadFacts seen;
    return seen;
}

frelt::Context recording_builder() {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &facts().stack_size);
    pthread_attr_destroy(&attributes);
    std::array<char, 16> name{};
    pthread_getname_np(pthread_self(), name.data(), name.size());
    facts().name = name.data();
    facts().thread = pthread_self();
    frelt::Context context;
    context.config.product_name = "built";
    return context;
}

frelt::Context failing_builder() {
    throw std::runtime_error("no memory for the window list");
}

TEST(ContextThread, BuildsOnItsOwnNamedThreadWithAnEightMebibyteStack) {
    auto context = frelt::build_context_on_thread(recording_builder);
    EXPECT_EQ(context.config.product_name, "built");
    EXPECT_GE(facts().stack_size, frelt::context_thread_stack_size);
    EXPECT_EQ(facts().name, "context-build");
    EXPECT_FALSE(pthread_equal(facts().thread, pthread_self()));
}

TEST(ContextThreadDeathTest, FailingBuilderEndsWith101) {
    EXPECT_EXIT(frelt::build_context_on_thread(failing_builder),
                ::testing::ExitedWithCode(frelt::fatal_exit_status),
                "no memory for the window list(.|\n)*creation of the generated application "
                "context failed");
}

#if !defined(__SANITIZE_ADDRESS__)
std::size_t mapped_bytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmSize:")) {
            return std::stoul(line.substr(7)) * 1024;
        }
    }
    return 0;
}

// With no address space left for an 8 MiB stack the thread cannot start.
TEST(ContextThreadDeathTest, ThreadThatCannotStartEndsWith101) {
    EXPECT_EXIT(
        {
            // Room for 4 MiB more than the process maps now, not for the stack.
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = mapped_bytes() + 4UL * 1024 * 1024;
            setrlimit(RLIMIT_AS, &limit);
            frelt::build_context_on_thread(recording_builder);
        },
        ::testing::ExitedWithCode(frelt::fatal_exit_status),
        "unable to create thread with 8MiB stack: ");
}
#endif

}  // namespace
