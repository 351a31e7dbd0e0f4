#include "context_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "fatal.hpp"

namespace frelt {
namespace {

// Owned by build_context_on_thread's frame; the thread writes it, the caller
// reads it only after join, so nothing is shared while both run.
struct ContextJob {
    ContextBuilder builder = nullptr;
    std::optional<Context> context;
};

void* run_context_job(void* argument) {
    auto* job = static_cast<ContextJob*>(argument);
    pthread_setname_np(pthread_self(), "context-build");
    try {
        job->context.emplace(job->builder());
    } catch (const std::exception& error) {
        report_fatal(std::string("building the application context: ") + error.what());
    } catch (...) {
        report_fatal("building the application context: unknown error");
    }
    return nullptr;
}

// pthread attributes need a matching destroy on every path.
class ThreadAttributes {
public:
    ThreadAttributes() { m_status = pthread_attr_init(&m_attributes); }
    ~ThreadAttributes() {
        if (m_status == 0) {
            pthread_attr_destroy(&m_attributes);
        }
    }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;

    int status() const { return m_status; }
    pthread_attr_t* get() { return &m_attributes; }

private:
    pthread_attr_t m_attributes{};
    int m_status = 0;
};

[[noreturn]] void thread_failed(int error) {
    fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
}

}  // namespace

Context build_context_on_thread(ContextBuilder builder) {
    ContextJob job{builder, std::nullopt};
    ThreadAttributes attributes;
    if (attributes.status() != 0) {
        thread_failed(attributes.status());
    }
    if (int error = pthread_attr_setstacksize(attributes.get(), context_thread_stack_size)) {
        thread_failed(error);
    }
    pthread_t thread{};
    if (int error = pthread_create(&thread, attributes.get(), run_context_job, &job)) {
        thread_failed(error);
    }
    pthread_join(thread, nullptr);
    if (!job.context) {
        fatal_immediate("creation of the generated application context failed with a fatal error");
    }
    return std::move(*job.context);
}

}  // namespace frelt
