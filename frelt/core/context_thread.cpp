#include "context_thread.hpp"

#include <exception>
#include <optional>
#include <string>

#include "fatal.hpp"
#include "platform/thread.hpp"

namespace frelt {
namespace {

// Owned by build_context_on_thread's frame; the thread writes it, the caller
// reads it only after join, so nothing is shared while both run.
struct ContextJob {
    ContextBuilder builder = nullptr;
    std::optional<Context> context;
};

void run_context_job(void* argument) {
    auto* job = static_cast<ContextJob*>(argument);
    try {
        job->context.emplace(job->builder());
    } catch (const std::exception& error) {
        report_fatal(std::string("building the application context: ") + error.what());
    } catch (...) {
        report_fatal("building the application context: unknown error");
    }
}

[[noreturn]] void thread_failed(const Error& error) {
    fatal("unable to create thread with 8MiB stack: " + error.message);
}

}  // namespace

Context build_context_on_thread(ContextBuilder builder) {
    ContextJob job{builder, std::nullopt};
    auto ran = platform::run_thread_and_join(context_thread_name, context_thread_stack_size,
                                             run_context_job, &job);
    if (!ran) {
        thread_failed(ran.error());
    }
    if (!job.context) {
        fatal_immediate("creation of the generated application context failed with a fatal error");
    }
    return std::move(*job.context);
}

}  // namespace frelt
