#pragma once

#include <type_traits>
#include <utility>

namespace frelt {

// What a handle kind must say about itself: the value it holds (a pointer, an
// id, a small struct) and how to give it back. Optional members:
//   static Value invalid()     the "holds nothing" value (default: Value{})
//   static Value add_ref(Value) takes one more reference (enables retain())
template <class T>
concept HandleTraits = requires(typename T::Value value) {
    {T::release(value)};
};

template <class T>
concept CountedHandleTraits = HandleTraits<T> && requires(typename T::Value value) {
    { T::add_ref(value) } -> std::convertible_to<typename T::Value>;
};

// The one owner of one reference (or one handle, one connection, one id) of
// any kind, released exactly once. adopt() takes over a reference the caller
// already holds ("transfer full"); retain() takes one of its own ("transfer
// none"), for kinds that can add one. out() hands an API that writes a handle
// the place to write it, after giving back whatever was held.
template <HandleTraits Traits>
class Handle {
public:
    using Value = typename Traits::Value;

    static Value invalid() {
        if constexpr (requires { Traits::invalid(); }) {
            return Traits::invalid();
        } else {
            return Value{};
        }
    }

    Handle() = default;
    static Handle adopt(Value value) { return Handle(value); }
    static Handle retain(Value value) requires CountedHandleTraits<Traits> {
        return Handle(value == invalid() ? value : Traits::add_ref(value));
    }

    Handle(Handle&& other) noexcept : m_value(std::exchange(other.m_value, invalid())) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            m_value = std::exchange(other.m_value, invalid());
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    Value get() const { return m_value; }
    auto operator->() const requires std::is_pointer_v<Value> { return m_value; }
    explicit operator bool() const { return !(m_value == invalid()); }

    void reset() {
        if (auto value = std::exchange(m_value, invalid()); !(value == invalid())) {
            Traits::release(value);
        }
    }

    // Gives up ownership without releasing: the value was released elsewhere
    // (a main-loop source that removed itself) or passes to a new owner.
    Value detach() { return std::exchange(m_value, invalid()); }

    Value* out() {
        reset();
        return &m_value;
    }

private:
    explicit Handle(Value value) : m_value(value) {}

    Value m_value = invalid();
};

// The common shape: a pointer released by one function, optionally counted.
template <class T, void (*Release)(T*)>
struct FreeTraits {
    using Value = T*;
    static void release(T* value) { Release(value); }
};

template <class T, T* (*AddRef)(T*), void (*Release)(T*)>
struct RefTraits {
    using Value = T*;
    static T* add_ref(T* value) { return AddRef(value); }
    static void release(T* value) { Release(value); }
};

}  // namespace frelt
