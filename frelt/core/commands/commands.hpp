#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "../call/invoke.hpp"
#include "../result.hpp"
#include "decode.hpp"
#include "later.hpp"

namespace frelt {

// An application's own commands, each a C++ function whose parameters are
// read from the call's arguments object by name and whose result is the
// answer:
//
//   frelt::Commands commands;
//   commands.add("add", {"a", "b"}, [](int a, int b) { return a + b; });
//
// A parameter is a bool, an integer or floating type, std::string,
// std::string_view, frelt::Json (any value), a std::vector or a std::optional
// (left out or null) of those. The result is any value nlohmann-json writes,
// void (null), or a Result<T> whose error is the rejection's text. A function
// that answers later takes a Later<T> as its last parameter and returns void.
// A missing or mistyped argument rejects the call with
// "invalid args `KEY` for command `COMMAND`: PROBLEM" without running the
// function. The access rules apply before the table is asked, as for any
// application command.
class Commands {
public:
    // A command without parameters: it runs whatever arguments the call brings.
    template <class F>
    Commands& add(std::string name, F function) {
        return add_entry(std::move(name), std::array<std::string_view, 0>{},
                         std::function{function});
    }

    // A command whose parameters are named in order; a second function of the
    // same name replaces the first.
    template <std::size_t N, class F>
    Commands& add(std::string name, const char* const (&params)[N], F function) {
        std::array<std::string_view, N> names{};
        for (std::size_t i = 0; i < N; ++i) {
            names[i] = params[i];
        }
        return add_entry(std::move(name), names, std::function{function});
    }

    // Answers the call when its command is in the table; otherwise returns
    // false and leaves it untouched for the shell to reject.
    bool handle(Invoke& call) const;

    // The table as the builder's command handler.
    CommandHandler handler() &&;

private:
    using Entry = std::function<void(Invoke&)>;

    template <class T>
    struct IsLater : std::false_type {};
    template <class T>
    struct IsLater<Later<T>> : std::true_type {};
    template <class T>
    struct IsResult : std::false_type {};
    template <class T>
    struct IsResult<Result<T>> : std::true_type {};

    template <class... Args>
    static constexpr bool last_is_later() {
        if constexpr (sizeof...(Args) == 0) {
            return false;
        } else {
            return IsLater<std::decay_t<
                std::tuple_element_t<sizeof...(Args) - 1, std::tuple<Args...>>>>::value;
        }
    }

    template <std::size_t N, class R, class... Args>
    Commands& add_entry(std::string name, std::array<std::string_view, N> names,
                        std::function<R(Args...)> function) {
        constexpr bool later = last_is_later<Args...>();
        constexpr std::size_t decoded = sizeof...(Args) - (later ? 1 : 0);
        static_assert(N == decoded, "name every parameter the page gives, in order");
        static_assert(!later || std::is_void_v<R>, "a command that answers later returns void");
        m_entries.insert_or_assign(
            std::move(name), Entry([names, function = std::move(function)](Invoke& call) {
                run<later>(call, names, function, std::make_index_sequence<decoded>());
            }));
        return *this;
    }

    // The argument `key` of the call, or the call's complete error text.
    static Result<const Json*> find(const Invoke& call, std::string_view key, bool optional);
    static Error argument_error(const Invoke& call, std::string_view key, std::string_view problem);

    template <class T>
    static std::optional<T> decode(Invoke& call, std::string_view key,
                                   std::optional<Error>& error) {
        if (error) {
            return std::nullopt;
        }
        auto found = find(call, key, commands::is_optional_v<T>);
        if (!found) {
            error = std::move(found).error();
            return std::nullopt;
        }
        if (*found == nullptr) {
            return T();
        }
        auto value = commands::Decode<T>::from(**found);
        if (!value) {
            error = argument_error(call, key, value.error().message);
            return std::nullopt;
        }
        return std::move(value).value();
    }

    template <bool later, std::size_t N, class R, class... Args, std::size_t... I>
    static void run(Invoke& call, const std::array<std::string_view, N>& names,
                    const std::function<R(Args...)>& function,
                    std::index_sequence<I...> /*unused*/) {
        using Params = std::tuple<std::decay_t<Args>...>;
        std::optional<Error> error;
        // Braces read the parameters in order and stop at the first error.
        std::tuple<std::optional<std::tuple_element_t<I, Params>>...> values{
            decode<std::tuple_element_t<I, Params>>(call, names[I], error)...};
        if (error) {
            call.responder.reject(std::move(error->message));
            return;
        }
        if constexpr (later) {
            using Answer = std::tuple_element_t<sizeof...(Args) - 1, Params>;
            function(std::move(*std::get<I>(values))..., Answer(std::move(call.responder)));
        } else if constexpr (std::is_void_v<R>) {
            function(std::move(*std::get<I>(values))...);
            call.responder.resolve(Json(nullptr));
        } else {
            answer(call, function(std::move(*std::get<I>(values))...));
        }
    }

    template <class T>
    static void answer(Invoke& call, T&& result) {
        if constexpr (IsResult<std::decay_t<T>>::value) {
            if (!result) {
                call.responder.reject(std::forward<T>(result).error().message);
            } else if constexpr (std::is_same_v<std::decay_t<T>, Result<void>>) {
                call.responder.resolve(Json(nullptr));
            } else {
                call.responder.resolve(Json(*result));
            }
        } else {
            call.responder.resolve(Json(std::forward<T>(result)));
        }
    }

    std::map<std::string, Entry, std::less<>> m_entries;
};

}  // namespace frelt
