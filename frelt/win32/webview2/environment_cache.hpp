#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../core/platform/path.hpp"
#include "../../core/result.hpp"
#include "com_ptr.hpp"
#include "environment.hpp"
#include "loader.hpp"

namespace frelt::win32::webview2 {

using EnvironmentRef = ComPtr<ICoreWebView2Environment>;

// One runtime environment per profile folder, created on first use with the
// first web view's browser arguments and shared by every web view of that
// folder. The runtime
// allows one environment per folder and process; a second one with other
// options would fail.
class EnvironmentCache {
public:
    using Ready = std::function<void(Result<EnvironmentRef>)>;

    explicit EnvironmentCache(CreateEnvironmentWithOptions create);
    EnvironmentCache(const EnvironmentCache&) = delete;
    EnvironmentCache& operator=(const EnvironmentCache&) = delete;

    struct Slot {
        EnvironmentRef environment;
        std::vector<Ready> waiting;
        std::size_t users = 0;
    };

    // A web view's use of its folder's environment. When the last one goes,
    // the cache gives the environment back, so closing the last window
    // releases it.
    class Lease {
    public:
        Lease() = default;
        Lease(std::weak_ptr<EnvironmentCache*> cache, std::wstring key, std::weak_ptr<Slot> slot);
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

    private:
        void end();

        std::weak_ptr<EnvironmentCache*> m_cache;
        std::wstring m_key;
        std::weak_ptr<Slot> m_slot;
        bool m_held = false;
    };

    // Calls `ready` once, on the user-interface thread, with the folder's
    // environment; at once when it exists already. No folder: the runtime's
    // own default place.
    [[nodiscard]] Lease obtain(const std::optional<platform::Path>& folder,
                               const std::wstring& browser_arguments, Ready ready);

private:
    void leave(const std::wstring& key, const std::shared_ptr<Slot>& slot);
    // Drops the folder's slot when it is still this one.
    void forget(const std::wstring& key, const std::shared_ptr<Slot>& slot);

    void settle(const std::wstring& key, const std::shared_ptr<Slot>& slot, HRESULT result,
                ICoreWebView2Environment* environment);

    CreateEnvironmentWithOptions m_create;
    std::map<std::wstring, std::shared_ptr<Slot>> m_slots;
    // Lets the runtime's late answers find out that the cache is gone.
    std::shared_ptr<EnvironmentCache*> m_self;
};

}  // namespace frelt::win32::webview2
