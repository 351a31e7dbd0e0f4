// Linked only into the test build startup_probe_no_thread.exe: the import of
// CreateThread is replaced by one that fails as the system does when no
// address space is left for a stack, so the core's real Windows thread code
// meets a real error code. (Filling the address space, as the Linux test
// does, costs Wine memory in proportion to the space reserved.)
#include <windows.h>

namespace {

HANDLE WINAPI create_thread_without_memory(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE,
                                           LPVOID, DWORD, LPDWORD) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

}  // namespace

// The import address slot the compiler calls CreateThread through; an object
// file's definition wins over the import library's.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming): the import's name
extern "C" decltype(&create_thread_without_memory) __imp_CreateThread =
    create_thread_without_memory;
