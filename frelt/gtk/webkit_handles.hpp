#pragma once

#include <webkit2/webkit2.h>

#include <utility>

namespace frelt::gtk {

// One reference to a boxed WebKit object with its own ref/unref pair.
template <class T, T* (*Ref)(T*), void (*Unref)(T*)>
class BoxedRef {
public:
    BoxedRef() = default;
    static BoxedRef adopt(T* object) { return BoxedRef(object); }
    static BoxedRef retain(T* object) {
        return BoxedRef(object != nullptr ? Ref(object) : nullptr);
    }

    BoxedRef(BoxedRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    BoxedRef& operator=(BoxedRef&& other) noexcept {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    BoxedRef(const BoxedRef&) = delete;
    BoxedRef& operator=(const BoxedRef&) = delete;
    ~BoxedRef() { reset(); }

    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset() {
        if (auto* object = std::exchange(m_object, nullptr); object != nullptr) {
            Unref(object);
        }
    }

private:
    explicit BoxedRef(T* object) : m_object(object) {}

    T* m_object = nullptr;
};

using ScriptMessageReplyRef = BoxedRef<WebKitScriptMessageReply, webkit_script_message_reply_ref,
                                       webkit_script_message_reply_unref>;
using UserScriptRef = BoxedRef<WebKitUserScript, webkit_user_script_ref, webkit_user_script_unref>;

}  // namespace frelt::gtk
