#include "../thread.hpp"

#include <pthread.h>

#include <cstring>
#include <string>

namespace frelt::platform {
namespace {

struct Start {
    std::string name;
    ThreadJob job;
    void* argument;
};

void* thread_main(void* raw) {
    auto& start = *static_cast<Start*>(raw);
    // Linux keeps at most 15 characters of a thread's name.
    pthread_setname_np(pthread_self(), start.name.substr(0, 15).c_str());
    start.job(start.argument);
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

Error system_error(int error) {
    return Error{std::strerror(error)};
}

}  // namespace

Result<void> run_thread_and_join(std::string_view name, std::size_t stack_size, ThreadJob job,
                                 void* argument) {
    Start start{std::string(name), job, argument};
    ThreadAttributes attributes;
    if (attributes.status() != 0) {
        return system_error(attributes.status());
    }
    if (int error = pthread_attr_setstacksize(attributes.get(), stack_size)) {
        return system_error(error);
    }
    pthread_t thread{};
    if (int error = pthread_create(&thread, attributes.get(), thread_main, &start)) {
        return system_error(error);
    }
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace frelt::platform
