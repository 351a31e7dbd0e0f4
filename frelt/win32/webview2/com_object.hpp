#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include "com_ptr.hpp"

namespace frelt::win32::webview2 {

// IUnknown for an object of ours that implements Interface (and answers for
// the interfaces it derives from, listed in Bases). The last Release frees it.
template <class Interface, class... Bases>
class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        if (iid == IID_IUnknown || iid == iid_of<Interface>() ||
            ((iid == iid_of<Bases>()) || ...)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        auto left = --m_references;
        if (left == 0) {
            std::unique_ptr<ComObject> self(this);
        }
        return left;
    }

    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> m_references{1};
};

// Creates one of our objects holding its first reference.
template <class T, class... Args>
ComPtr<T> make_com(Args&&... args) {
    return ComPtr<T>::adopt(std::make_unique<T>(std::forward<Args>(args)...).release());
}

// The same reference, seen through an interface the object implements.
template <class I, class T>
ComPtr<I> as_interface(ComPtr<T> object) {
    return ComPtr<I>::adopt(object.detach());
}

}  // namespace frelt::win32::webview2
