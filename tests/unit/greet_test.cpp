// The greet command through the real dispatch: every argument shape and name.
#include <gtest/gtest.h>

#include "bridge_fixtures.hpp"

namespace {

using bridge_test::TestApp;
using frelt::Json;

constexpr std::string_view k_prefix = "invalid args `name` for command `greet`: ";

std::string invalid_type(std::string_view kind) {
    return std::string(k_prefix) + "invalid type: " + std::string(kind) +
           ", expected a borrowed string";
}

TEST(Greet, ArgumentTable) {
    const std::string missing = std::string(k_prefix) + "command greet missing required key name";
    struct Case {
        std::string message;  // the wire message
        std::string error;    // "" when the call is answered with `greeting`
        std::string greeting;
    };
    std::string long_name(100000, 'x');
    const std::vector<Case> cases{
        {R"({"cmd":"greet","args":{"name":"Ann"}})", "",
         "Hello, Ann! You've been greeted from C++!"},
        {R"({"cmd":"greet","args":{"name":""}})", "", "Hello, ! You've been greeted from C++!"},
        {R"({"cmd":"greet","args":{"name":" \"q\" \n\t ü 😀 \u0000 "}})", "",
         "Hello,  \"q\" \n\t ü 😀 " + std::string(1, '\0') + " ! You've been greeted from C++!"},
        {R"({"cmd":"greet","args":{"name":"  padded  "}})", "",
         "Hello,   padded  ! You've been greeted from C++!"},
        {Json{{"cmd", "greet"}, {"args", {{"name", long_name}}}}.dump(), "",
         "Hello, " + long_name + "! You've been greeted from C++!"},
        {R"({"cmd":"greet","args":{"extra":1,"name":"Bo","more":[true]}})", "",
         "Hello, Bo! You've been greeted from C++!"},
        {R"({"cmd":"greet","args":{"name":null}})", invalid_type("null"), ""},
        {R"({"cmd":"greet","args":{"name":true}})", invalid_type("boolean `true`"), ""},
        {R"({"cmd":"greet","args":{"name":false}})", invalid_type("boolean `false`"), ""},
        {R"({"cmd":"greet","args":{"name":5}})", invalid_type("integer `5`"), ""},
        {R"({"cmd":"greet","args":{"name":-5}})", invalid_type("integer `-5`"), ""},
        {R"({"cmd":"greet","args":{"name":18446744073709551615}})",
         invalid_type("integer `18446744073709551615`"), ""},
        {R"({"cmd":"greet","args":{"name":1.5}})", invalid_type("floating point `1.5`"), ""},
        {R"({"cmd":"greet","args":{"name":2.0}})", invalid_type("floating point `2.0`"), ""},
        {R"({"cmd":"greet","args":{"name":-0.0}})", invalid_type("floating point `-0.0`"), ""},
        {R"({"cmd":"greet","args":{"name":0.1}})", invalid_type("floating point `0.1`"), ""},
        {R"({"cmd":"greet","args":{"name":1e-7}})", invalid_type("floating point `0.0000001`"), ""},
        {R"({"cmd":"greet","args":{"name":5e2}})", invalid_type("floating point `500.0`"), ""},
        {R"({"cmd":"greet","args":{"name":1e300}})",
         invalid_type("floating point `1" + std::string(300, '0') + ".0`"), ""},
        // The fewest digits that read back as the same double, at the edges of
        // the range and where 17 digits are needed.
        {R"({"cmd":"greet","args":{"name":0.30000000000000004}})",
         invalid_type("floating point `0.30000000000000004`"), ""},
        {R"({"cmd":"greet","args":{"name":5e-324}})",
         invalid_type("floating point `0." + std::string(323, '0') + "5`"), ""},
        {R"({"cmd":"greet","args":{"name":1.7976931348623157e308}})",
         invalid_type("floating point `17976931348623157" + std::string(292, '0') + ".0`"), ""},
        {R"({"cmd":"greet","args":{"name":-123456.789e-3}})",
         invalid_type("floating point `-123.456789`"), ""},
        {R"({"cmd":"greet","args":{"name":["Ann"]}})", invalid_type("sequence"), ""},
        {R"({"cmd":"greet","args":{"name":{"first":"Ann"}}})", invalid_type("map"), ""},
        {R"({"cmd":"greet","args":{}})", missing, ""},
        {R"({"cmd":"greet"})", missing, ""},
        {R"({"cmd":"greet","args":null})", missing, ""},
        {R"({"cmd":"greet","args":"Ann"})", missing, ""},
        {R"({"cmd":"greet","args":{"Name":"Ann"}})", missing, ""},
        // What the bridge script sends for an array, a typed array or an ArrayBuffer.
        {R"({"cmd":"greet","bytes":"AQID"})",
         std::string(k_prefix) +
             "command greet expected a value for key name but the IPC call used a bytes payload",
         ""},
        {R"({"cmd":"greet","bytes":""})",
         std::string(k_prefix) +
             "command greet expected a value for key name but the IPC call used a bytes payload",
         ""},
    };
    for (const auto& c : cases) {
        TestApp app;
        auto answers = app.send(c.message);
        ASSERT_EQ(answers.answers.size(), 1U) << c.message;
        if (c.error.empty()) {
            ASSERT_TRUE(answers.replied()) << c.message << " -> " << answers.answers[0].payload;
            EXPECT_EQ(answers.reply(), Json(c.greeting)) << c.message;
        } else {
            EXPECT_EQ(answers.error(), c.error) << c.message;
        }
    }
}

TEST(Greet, OtherNamesAreNotFoundWithTheNameAsSent) {
    const std::vector<std::string> names{
        "Greet", "GREET",       "greet ",  " greet",
        "gree",  "greets",      "greet\n", std::string("greet\0", 6),
        "",      "plugin:greet"};
    for (const auto& name : names) {
        TestApp app;
        auto answers = app.send(Json{{"cmd", name}, {"args", {{"name", "Ann"}}}}.dump());
        std::string expected = name.starts_with("plugin:")
                                   ? "Command " + name + " not allowed by ACL"
                                   : "Command " + name + " not found";
        EXPECT_EQ(answers.error(), expected) << name;
    }
}

// The table itself leaves other calls unanswered for the shell to reject.
TEST(Greet, HandlerLeavesOtherCommandsUntouched) {
    int answered = 0;
    frelt::Invoke call{
        "greet2",
        Json{{"name", "x"}},
        {},
        frelt::InvokeResponder("greet2", [&](const frelt::InvokeAnswer&) { ++answered; }),
        {}};
    EXPECT_FALSE(vorle::handle_command(call));
    EXPECT_FALSE(call.responder.answered());
    EXPECT_EQ(answered, 0);
}

}  // namespace
