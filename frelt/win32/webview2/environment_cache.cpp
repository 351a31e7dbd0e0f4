#include "environment_cache.hpp"

#include <utility>

#include "callback.hpp"
#include "environment_options.hpp"
#include "hresult_text.hpp"

namespace frelt::win32::webview2 {

EnvironmentCache::EnvironmentCache(CreateEnvironmentWithOptions create)
    : m_create(create), m_self(std::make_shared<EnvironmentCache*>(this)) {}

EnvironmentCache::Lease::Lease(std::weak_ptr<EnvironmentCache*> cache, std::wstring key,
                               std::weak_ptr<Slot> slot)
    : m_cache(std::move(cache)), m_key(std::move(key)), m_slot(std::move(slot)), m_held(true) {}

EnvironmentCache::Lease::Lease(Lease&& other) noexcept
    : m_cache(std::move(other.m_cache)),
      m_key(std::move(other.m_key)),
      m_slot(std::move(other.m_slot)),
      m_held(std::exchange(other.m_held, false)) {}

EnvironmentCache::Lease& EnvironmentCache::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        end();
        m_cache = std::move(other.m_cache);
        m_key = std::move(other.m_key);
        m_slot = std::move(other.m_slot);
        m_held = std::exchange(other.m_held, false);
    }
    return *this;
}

EnvironmentCache::Lease::~Lease() {
    end();
}

void EnvironmentCache::Lease::end() {
    if (std::exchange(m_held, false)) {
        auto cache = m_cache.lock();
        auto slot = m_slot.lock();
        if (cache && slot) {
            (*cache)->leave(m_key, slot);
        }
    }
}

void EnvironmentCache::leave(const std::wstring& key, const std::shared_ptr<Slot>& slot) {
    // A slot that failed and was forgotten is no longer the folder's.
    if (--slot->users == 0) {
        forget(key, slot);
    }
}

void EnvironmentCache::forget(const std::wstring& key, const std::shared_ptr<Slot>& slot) {
    if (auto found = m_slots.find(key); found != m_slots.end() && found->second == slot) {
        m_slots.erase(found);
    }
}

EnvironmentCache::Lease EnvironmentCache::obtain(const std::optional<platform::Path>& folder,
                                                 const std::wstring& browser_arguments,
                                                 Ready ready) {
    std::wstring key = folder ? folder->wstring() : std::wstring();
    if (auto found = m_slots.find(key); found != m_slots.end()) {
        auto& slot = *found->second;
        ++slot.users;
        Lease lease(m_self, key, found->second);
        if (slot.environment) {
            ready(EnvironmentRef::retain(slot.environment.get()));
        } else {
            slot.waiting.push_back(std::move(ready));
        }
        return lease;
    }

    auto slot = std::make_shared<Slot>();
    slot->waiting.push_back(std::move(ready));
    slot->users = 1;
    m_slots.emplace(key, slot);
    Lease lease(m_self, key, slot);

    auto options = make_com<EnvironmentOptions>(browser_arguments);
    std::weak_ptr<EnvironmentCache*> self = m_self;
    auto done = callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [self, key, slot](HRESULT result, ICoreWebView2Environment* environment) {
            if (auto cache = self.lock()) {
                (*cache)->settle(key, slot, result, environment);
            }
            return S_OK;
        });
    HRESULT started = m_create(nullptr, folder ? key.c_str() : nullptr, options.get(), done.get());
    if (FAILED(started)) {
        settle(key, slot, started, nullptr);
    }
    return lease;
}

void EnvironmentCache::settle(const std::wstring& key, const std::shared_ptr<Slot>& slot,
                              HRESULT result, ICoreWebView2Environment* environment) {
    auto waiting = std::exchange(slot->waiting, {});
    if (FAILED(result) || environment == nullptr) {
        // Forgotten, so that a later web view tries again; the leases of the
        // waiting views then find nothing to leave.
        forget(key, slot);
        for (auto& ready : waiting) {
            ready(Error{"the web view environment could not be created: " + hresult_text(result)});
        }
        return;
    }
    slot->environment = EnvironmentRef::retain(environment);
    for (auto& ready : waiting) {
        ready(EnvironmentRef::retain(environment));
    }
}

}  // namespace frelt::win32::webview2
