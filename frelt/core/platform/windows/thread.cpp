#include "../thread.hpp"

#include <string>

#include "windows_api.hpp"

namespace frelt::platform {
namespace {

struct Start {
    std::wstring name;
    ThreadJob job;
    void* argument;
};

DWORD WINAPI thread_main(void* raw) {
    auto& start = *static_cast<Start*>(raw);
    // Windows 10 1607 and later name threads; older systems simply keep none.
    set_thread_description(GetCurrentThread(), start.name.c_str());
    start.job(start.argument);
    return 0;
}

}  // namespace

Result<void> run_thread_and_join(std::string_view name, std::size_t stack_size, ThreadJob job,
                                 void* argument) {
    Start start{widen(name), job, argument};
    // The size is the reservation, as on Linux; the system commits on demand.
    auto thread = KernelHandle::adopt(CreateThread(nullptr, stack_size, thread_main, &start,
                                                   STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread) {
        return Error{describe_system_error(GetLastError())};
    }
    WaitForSingleObject(thread.get(), INFINITE);
    return {};
}

}  // namespace frelt::platform
