#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace frelt {

// An error as a value: what went wrong, in words a caller can show.
struct Error {
    std::string message;
};

// Either a value or an Error. The shell never throws across its own interfaces;
// every operation that can fail hands one of these back.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_storage(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_storage(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return m_storage.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(m_storage); }
    const T& value() const& { return std::get<0>(m_storage); }
    T&& value() && { return std::get<0>(std::move(m_storage)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const& { return std::get<1>(m_storage); }
    Error&& error() && { return std::get<1>(std::move(m_storage)); }

private:
    std::variant<T, Error> m_storage;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool has_value() const { return !m_error.has_value(); }
    explicit operator bool() const { return has_value(); }
    const Error& error() const& { return *m_error; }
    Error&& error() && { return *std::move(m_error); }

private:
    std::optional<Error> m_error;
};

}  // namespace frelt

// Passing an error upwards. In a function that returns a Result (or an Error),
//   FRELT_TRY(auto name, args.string("name"));
// declares `name` as the value of the Result on the right, or returns its error
// from the enclosing function; the left side may also be a variable to assign.
// FRELT_TRY_VOID(expression) does the same for a Result<void>.
#define FRELT_TRY(declaration, expression) \
    FRELT_TRY_WITH(FRELT_TRY_NAME(frelt_try_, __LINE__), declaration, expression)

#define FRELT_TRY_VOID(expression)                             \
    if (auto frelt_try_void = (expression); !frelt_try_void) { \
        return std::move(frelt_try_void).error();              \
    }                                                          \
    static_assert(true, "FRELT_TRY_VOID(...) ends with a semicolon")

// `temporary` is a name and `declaration` a declaration or an assignable
// expression, so neither can stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define FRELT_TRY_WITH(temporary, declaration, expression) \
    auto temporary = (expression);                         \
    if (!temporary) {                                      \
        return std::move(temporary).error();               \
    }                                                      \
    declaration = std::move(temporary).value()
// NOLINTEND(bugprone-macro-parentheses)
#define FRELT_TRY_NAME(prefix, line) FRELT_TRY_JOIN(prefix, line)
#define FRELT_TRY_JOIN(prefix, line) prefix##line
