#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "com_object.hpp"

namespace frelt::win32::webview2 {

namespace detail {

template <class Handler, class Method = decltype(&Handler::Invoke)>
struct CallbackOf;

// Every handler interface of the runtime has one method, Invoke; this object
// forwards it to a function.
template <class Handler, class... Args>
struct CallbackOf<Handler, HRESULT (STDMETHODCALLTYPE Handler::*)(Args...)> {
    using Function = std::function<HRESULT(Args...)>;

    class Object final : public ComObject<Handler> {
    public:
        explicit Object(Function function) : m_function(std::move(function)) {}

        HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
            // Nothing may unwind into the runtime's frames.
            try {
                return m_function(args...);
            } catch (...) {
                return E_FAIL;
            }
        }

    private:
        Function m_function;
    };
};

}  // namespace detail

// A handler object of the given interface that calls `function`.
template <class Handler, class Function>
ComPtr<Handler> callback(Function&& function) {
    using Object = typename detail::CallbackOf<Handler>::Object;
    return as_interface<Handler>(make_com<Object>(
        typename detail::CallbackOf<Handler>::Function(std::forward<Function>(function))));
}

}  // namespace frelt::win32::webview2
