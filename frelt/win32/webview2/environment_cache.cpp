#include "environment_cache.hpp"

#include <cstdio>
#include <utility>

#include "callback.hpp"
#include "environment_options.hpp"

namespace frelt::win32::webview2 {

namespace {

std::string describe(HRESULT result) {
    char text[64];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

}  // namespace

EnvironmentCache::EnvironmentCache(CreateEnvironmentWithOptions create,
                                   std::wstring browser_arguments)
    : m_create(create),
      m_browser_arguments(std::move(browser_arguments)),
      m_self(std::make_shared<EnvironmentCache*>(this)) {}

void EnvironmentCache::obtain(const std::optional<std::filesystem::path>& folder, Ready ready) {
    std::wstring key = folder ? folder->wstring() : std::wstring();
    if (auto found = m_slots.find(key); found != m_slots.end()) {
        auto& slot = *found->second;
        if (slot.environment) {
            ready(EnvironmentRef::retain(slot.environment.get()));
        } else {
            slot.waiting.push_back(std::move(ready));
        }
        return;
    }

    auto slot = std::make_shared<Slot>();
    slot->waiting.push_back(std::move(ready));
    m_slots.emplace(key, slot);

    auto options = make_com<EnvironmentOptions>(m_browser_arguments);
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
}

void EnvironmentCache::settle(const std::wstring& key, const std::shared_ptr<Slot>& slot,
                              HRESULT result, ICoreWebView2Environment* environment) {
    auto waiting = std::exchange(slot->waiting, {});
    if (FAILED(result) || environment == nullptr) {
        // Forgotten, so that a later web view tries again.
        if (auto found = m_slots.find(key); found != m_slots.end() && found->second == slot) {
            m_slots.erase(found);
        }
        for (auto& ready : waiting) {
            ready(Error{"the web view environment could not be created: " + describe(result)});
        }
        return;
    }
    slot->environment = EnvironmentRef::retain(environment);
    for (auto& ready : waiting) {
        ready(EnvironmentRef::retain(environment));
    }
}

}  // namespace frelt::win32::webview2
