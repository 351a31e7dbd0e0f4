#include "runtime_loader.hpp"

#include <filesystem>

#include "../../core/platform/windows/windows_api.hpp"
#include "../executable_folder.hpp"
#include "com_ptr.hpp"

namespace frelt::win32::webview2 {

Result<RuntimeLoader> RuntimeLoader::load() {
    auto folder = executable_folder();
    if (!folder) {
        return Error{"the executable's folder is unknown"};
    }
    auto file = *folder / k_loader_file;
    // A full path: the library beside the executable, never one found on the
    // search path; its own dependencies are looked up from its folder.
    RuntimeLoader loader;
    loader.m_module = ModuleHandle::adopt(LoadLibraryExW(
        file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!loader.m_module) {
        return Error{"the web view loader " + platform::narrow(file.wstring()) +
                     " could not be loaded: " + platform::describe_system_error(GetLastError())};
    }
    loader.m_create_environment = platform::module_function<CreateEnvironmentWithOptions>(
        loader.m_module.get(), k_create_environment_entry);
    loader.m_browser_version = platform::module_function<GetAvailableBrowserVersionString>(
        loader.m_module.get(), k_browser_version_entry);
    if (loader.m_create_environment == nullptr || loader.m_browser_version == nullptr) {
        return Error{"the web view loader lacks its entry points"};
    }
    return loader;
}

Result<std::wstring> RuntimeLoader::installed_version() const {
    CoTaskString version;
    HRESULT result = m_browser_version(nullptr, version.out());
    if (FAILED(result) || !version || *version.get() == L'\0') {
        return Error{"no web view runtime is installed"};
    }
    return std::wstring(version.get());
}

}  // namespace frelt::win32::webview2
