// Typed application commands: arguments read by name into C++ parameters,
// results written back, and the shell's argument errors.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frelt/core/commands/commands.hpp"

namespace {

using frelt::Commands;
using frelt::InvokeAnswer;
using frelt::Json;

struct Answers {
    std::vector<InvokeAnswer> list;
};

// Runs one call through the table; `answers` collects what it was answered.
bool call(const Commands& table, const std::string& command, frelt::InvokePayload payload,
          Answers& answers) {
    frelt::Invoke invoke{
        command,
        std::move(payload),
        {},
        frelt::InvokeResponder(command,
                               [&](InvokeAnswer a) { answers.list.push_back(std::move(a)); }),
        {}};
    return table.handle(invoke);
}

Commands sample_table() {
    Commands table;
    table.add("add", {"a", "b"}, [](int a, int b) { return a + b; });
    table.add("label", {"text", "times"},
              [](const std::string& text, std::optional<std::uint8_t> times) {
                  std::string out;
                  for (int i = 0; i < times.value_or(1); ++i) {
                      out += text;
                  }
                  return out;
              });
    table.add("sum", {"values"}, [](const std::vector<double>& values) {
        double total = 0;
        for (double v : values) {
            total += v;
        }
        return total;
    });
    table.add("echo", {"value"}, [](const Json& value) { return value; });
    table.add("nothing", [] {});
    table.add("checked", {"n"}, [](std::uint32_t n) -> frelt::Result<std::uint32_t> {
        if (n == 0) {
            return frelt::Error{"zero is not allowed"};
        }
        return n * 2;
    });
    return table;
}

std::string invalid(std::string_view key, std::string_view command, std::string_view problem) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
           "`: " + std::string(problem);
}

TEST(TypedCommands, ArgumentsAndAnswers) {
    struct Case {
        std::string command;
        frelt::InvokePayload payload;
        InvokeAnswer::Kind kind;
        std::string answer;  // the JSON text of a reply, or the error text
    };
    const std::vector<Case> cases{
        {"add", Json{{"a", 2}, {"b", -5}}, InvokeAnswer::Kind::reply, "-3"},
        {"add", Json{{"b", 1}, {"a", 1}, {"c", "extra"}}, InvokeAnswer::Kind::reply, "2"},
        // The first parameter's error is told, in the order they are named.
        {"add", Json::object(), InvokeAnswer::Kind::error,
         invalid("a", "add", "command add missing required key a")},
        {"add", Json{{"a", 1}}, InvokeAnswer::Kind::error,
         invalid("b", "add", "command add missing required key b")},
        {"add", Json{{"a", "1"}, {"b", 1}}, InvokeAnswer::Kind::error,
         invalid("a", "add", "invalid type: string \"1\", expected i32")},
        {"add", Json{{"a", 1.5}, {"b", 1}}, InvokeAnswer::Kind::error,
         invalid("a", "add", "invalid type: floating point `1.5`, expected i32")},
        {"add", Json{{"a", 1}, {"b", 4294967296}}, InvokeAnswer::Kind::error,
         invalid("b", "add", "invalid value: integer `4294967296`, expected i32")},
        {"add", Json{{"a", nullptr}, {"b", 1}}, InvokeAnswer::Kind::error,
         invalid("a", "add", "invalid type: null, expected i32")},
        {"add", std::vector<std::uint8_t>{1, 2}, InvokeAnswer::Kind::error,
         invalid("a", "add",
                 "command add expected a value for key a but the IPC call used a bytes payload")},
        {"add", Json::array({1, 2}), InvokeAnswer::Kind::error,
         invalid("a", "add", "command add missing required key a")},
        // An optional parameter left out, given as null, given, out of range.
        {"label", Json{{"text", "ab"}}, InvokeAnswer::Kind::reply, R"("ab")"},
        {"label", Json{{"text", "ab"}, {"times", nullptr}}, InvokeAnswer::Kind::reply, R"("ab")"},
        {"label", Json{{"text", "ab"}, {"times", 3}}, InvokeAnswer::Kind::reply, R"("ababab")"},
        {"label", Json{{"text", "ab"}, {"times", 256}}, InvokeAnswer::Kind::error,
         invalid("times", "label", "invalid value: integer `256`, expected u8")},
        {"label", Json{{"text", true}}, InvokeAnswer::Kind::error,
         invalid("text", "label", "invalid type: boolean `true`, expected a string")},
        {"sum", Json{{"values", {1, 2.5, -1}}}, InvokeAnswer::Kind::reply, "2.5"},
        {"sum", Json{{"values", {1, "2"}}}, InvokeAnswer::Kind::error,
         invalid("values", "sum", "invalid type: string \"2\", expected f64")},
        {"sum", Json{{"values", Json::array({Json::array({1})})}}, InvokeAnswer::Kind::error,
         invalid("values", "sum", "invalid type: sequence, expected f64")},
        {"sum", Json{{"values", 1}}, InvokeAnswer::Kind::error,
         invalid("values", "sum", "invalid type: integer `1`, expected a sequence")},
        {"echo", Json{{"value", {{"k", {1, nullptr}}}}}, InvokeAnswer::Kind::reply,
         R"({"k":[1,null]})"},
        {"echo", Json{{"value", nullptr}}, InvokeAnswer::Kind::reply, "null"},
        // A command without parameters takes any arguments, bytes too.
        {"nothing", std::vector<std::uint8_t>{7}, InvokeAnswer::Kind::reply, "null"},
        {"checked", Json{{"n", 4}}, InvokeAnswer::Kind::reply, "8"},
        {"checked", Json{{"n", 0}}, InvokeAnswer::Kind::error, "zero is not allowed"},
        {"checked", Json{{"n", -1}}, InvokeAnswer::Kind::error,
         invalid("n", "checked", "invalid value: integer `-1`, expected u32")},
    };
    auto table = sample_table();
    for (const auto& c : cases) {
        Answers answers;
        ASSERT_TRUE(call(table, c.command, c.payload, answers)) << c.command;
        ASSERT_EQ(answers.list.size(), 1U) << c.answer;
        EXPECT_EQ(answers.list[0].kind, c.kind) << c.answer;
        EXPECT_EQ(answers.list[0].payload, c.answer);
    }
}

TEST(TypedCommands, OtherNamesAreLeftUntouched) {
    auto table = sample_table();
    for (const std::string name : {"Add", "add ", "ad", "", "plugin:add"}) {
        Answers answers;
        frelt::Invoke invoke{
            name,
            Json{{"a", 1}, {"b", 2}},
            {},
            frelt::InvokeResponder(name,
                                   [&](InvokeAnswer a) { answers.list.push_back(std::move(a)); }),
            {}};
        EXPECT_FALSE(table.handle(invoke)) << name;
        EXPECT_FALSE(invoke.responder.answered()) << name;
    }
}

TEST(TypedCommands, LaterAnswersAfterTheFunctionReturned) {
    std::vector<frelt::Later<std::string>> pending;
    Commands table;
    table.add("slow", {"name"}, [&](const std::string& name, frelt::Later<std::string> later) {
        if (name.empty()) {
            later.reject("no name");
            return;
        }
        pending.push_back(std::move(later));
    });
    Answers first;
    Answers second;
    Answers third;
    Answers bad;
    ASSERT_TRUE(call(table, "slow", Json{{"name", "a"}}, first));
    ASSERT_TRUE(call(table, "slow", Json{{"name", "b"}}, second));
    ASSERT_TRUE(call(table, "slow", Json{{"name", ""}}, third));
    ASSERT_TRUE(call(table, "slow", Json{{"name", 1}}, bad));
    EXPECT_TRUE(first.list.empty());
    ASSERT_EQ(pending.size(), 2U);
    ASSERT_EQ(third.list.size(), 1U);
    EXPECT_EQ(third.list[0].payload, "no name");
    ASSERT_EQ(bad.list.size(), 1U);
    EXPECT_EQ(bad.list[0].payload,
              invalid("name", "slow", "invalid type: integer `1`, expected a string"));

    pending[0].resolve("done");
    pending[0].resolve("twice");
    EXPECT_TRUE(pending[0].settled());
    ASSERT_EQ(first.list.size(), 1U);
    EXPECT_EQ(first.list[0].kind, InvokeAnswer::Kind::reply);
    EXPECT_EQ(first.list[0].payload, R"("done")");

    // One let go unsettled rejects its call rather than leave it pending.
    pending.clear();
    ASSERT_EQ(second.list.size(), 1U);
    EXPECT_EQ(second.list[0].kind, InvokeAnswer::Kind::error);
    EXPECT_EQ(second.list[0].payload, "command slow was not answered");
}

}  // namespace
