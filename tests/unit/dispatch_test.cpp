// Decoding of the wire message and the exactly-once answer of every call.
#include "frelt/core/bridge/dispatch.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string_view>

#include "bridge_fixtures.hpp"
#include "crafted_keys.hpp"
#include "frelt/core/bridge/bounded_json.hpp"
#include "frelt/core/bridge/call_limits.hpp"
#include "frelt/core/bridge/wire.hpp"

namespace {

using bridge_test::FakeRuntime;
using bridge_test::TestApp;
using frelt::Json;

TEST(Wire, MalformedMessagesGetAClearError) {
    struct Case {
        std::string message;
        std::string error;
    };
    for (const auto& c : std::vector<Case>{
             {"", "invalid command call: the message is not JSON"},
             {"{\"cmd\": \"greet\"", "invalid command call: the message is not JSON"},
             {"\"greet\"", "invalid command call: expected a JSON object"},
             {"[\"greet\"]", "invalid command call: expected a JSON object"},
             {"{}", "invalid command call: \"cmd\" must be the command name, a string"},
             {"{\"cmd\": 5}", "invalid command call: \"cmd\" must be the command name, a string"},
             {"{\"cmd\": \"greet\", \"args\": {}, \"bytes\": \"\"}",
              "invalid command call: give either \"args\" or \"bytes\", not both"},
             {"{\"cmd\": \"greet\", \"bytes\": 5}",
              "invalid command call: \"bytes\" must be base64 text"},
             {"{\"cmd\": \"greet\", \"bytes\": \"AQ\"}",
              "invalid command call: \"bytes\" must be base64 text"},
             {"{\"cmd\": \"greet\", \"bytes\": \"A*==\"}",
              "invalid command call: \"bytes\" must be base64 text"},
             {std::string("{\"cmd\": \"gr\xff\"}"),
              "invalid command call: the message is not JSON"},
         }) {
        TestApp app;
        auto answers = app.send(c.message);
        ASSERT_EQ(answers.answers.size(), 1U) << c.message;
        EXPECT_EQ(answers.error(), c.error) << c.message;
    }
    auto decoded = frelt::decode_call(R"({"cmd": "x", "bytes": "AP8="})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(decoded->payload),
              (std::vector<std::uint8_t>{0, 255}));
    decoded = frelt::decode_call(R"({"cmd": "x", "ignored": 1})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<Json>(decoded->payload), Json::object());
}

// Handlers that misbehave still leave every call with exactly one answer.
TEST(Dispatch, EveryCallIsAnsweredExactlyOnce) {
    struct Case {
        const char* name;
        frelt::CommandHandler handler;
        std::string error;  // "" for the reply "done"
    };
    const std::vector<Case> cases{
        {"throws before answering",
         [](frelt::Invoke&) -> bool { throw std::runtime_error("boom"); },
         "command cmd failed: boom"},
        {"throws a non-exception", [](frelt::Invoke&) -> bool { throw 42; }, "command cmd failed"},
        {"answers, then throws",
         [](frelt::Invoke& call) -> bool {
             call.responder.resolve("done");
             throw std::runtime_error("late");
         },
         ""},
        {"answers but says it did not",
         [](frelt::Invoke& call) {
             call.responder.resolve("done");
             return false;
         },
         ""},
        {"answers twice",
         [](frelt::Invoke& call) {
             call.responder.resolve("done");
             call.responder.reject("again");
             return true;
         },
         ""},
        {"claims the call but never answers", [](frelt::Invoke&) { return true; },
         "command cmd was not answered"},
        {"keeps the responder and drops it",
         [](frelt::Invoke& call) {
             auto kept = std::move(call.responder);
             return true;
         },
         "command cmd was not answered"},
        {"declines", [](frelt::Invoke&) { return false; }, "Command cmd not found"},
        {"no handler at all", nullptr, "Command cmd not found"},
    };
    for (const auto& c : cases) {
        FakeRuntime runtime;
        frelt::App app(app_generated::generate_context(), {}, c.handler, runtime);
        std::vector<frelt::InvokeAnswer> answers;
        app.invoke(R"({"cmd": "cmd"})", bridge_test::main_page(),
                   [&](frelt::InvokeAnswer a) { answers.push_back(std::move(a)); });
        ASSERT_EQ(answers.size(), 1U) << c.name;
        if (c.error.empty()) {
            EXPECT_EQ(answers[0].kind, frelt::InvokeAnswer::Kind::reply) << c.name;
            EXPECT_EQ(answers[0].payload, "\"done\"") << c.name;
        } else {
            EXPECT_EQ(answers[0].kind, frelt::InvokeAnswer::Kind::error) << c.name;
            EXPECT_EQ(answers[0].payload, c.error) << c.name;
        }
    }
}

// A plug-in that throws is caught at the boundary too; an answer sink that
// throws does not escape the bridge.
class ThrowingPlugin final : public frelt::Plugin {
public:
    std::string_view name() const override { return "app"; }
    bool handle(std::string_view, frelt::Invoke&, frelt::PluginEnv&) override {
        throw std::runtime_error("plug-in failed");
    }
};

TEST(Dispatch, ExceptionsStayInsideTheBridge) {
    FakeRuntime runtime;
    std::vector<std::unique_ptr<frelt::Plugin>> plugins;
    plugins.push_back(std::make_unique<ThrowingPlugin>());
    frelt::App app(app_generated::generate_context(), std::move(plugins), nullptr, runtime);
    std::vector<frelt::InvokeAnswer> answers;
    app.invoke(R"({"cmd": "plugin:app|version"})", bridge_test::main_page(),
               [&](frelt::InvokeAnswer a) { answers.push_back(std::move(a)); });
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].payload, "command plugin:app|version failed: plug-in failed");

    int calls = 0;
    EXPECT_NO_THROW(app.invoke(R"({"cmd": "plugin:app|version"})", bridge_test::main_page(),
                               [&](const frelt::InvokeAnswer&) {
                                   ++calls;
                                   throw std::runtime_error("sink failed");
                               }));
    EXPECT_NO_THROW(
        app.invoke("not json", bridge_test::main_page(), [&](const frelt::InvokeAnswer&) {
            ++calls;
            throw std::runtime_error("sink failed");
        }));
    EXPECT_EQ(calls, 2);
}

// Arrays nested `levels` deep ("0" for none).
std::string nested(std::size_t levels) {
    return levels == 0 ? "0" : std::string(levels, '[') + std::string(levels, ']');
}

// Copying or writing a value recurses per level, so depth is bounded where a
// message enters: the envelope and the args object count, so a value inside
// args has two levels fewer than the message.
TEST(Wire, NestingIsBoundedWhereMessagesEnter) {
    constexpr std::size_t limit = frelt::k_max_message_depth;
    const std::string refused =
        "invalid command call: the message nests arrays and objects more than 128 levels deep";
    struct Command {
        const char* cmd;
        const char* args;  // members before the nested one
        const char* key;
        bool delivers;  // an event reaches the listener
    };
    const std::vector<Command> commands{
        {"greet", R"("name": "Pipe")", "deep", false},
        {"plugin:event|emit", R"("event": "e")", "payload", true},
        {"plugin:event|emit_to", R"("target": "main", "event": "e")", "payload", true},
    };
    for (const auto& command : commands) {
        for (std::size_t depth : {limit - 1, limit, limit + 1, std::size_t{1'000'000}}) {
            TestApp app;
            ASSERT_TRUE(
                app.call("plugin:event|listen", Json{{"event", "e"}, {"handler", 1}}).replied());
            auto message = std::string(R"({"cmd": ")") + command.cmd + R"(", "args": {)" +
                           command.args + R"(, ")" + command.key + R"(": )" + nested(depth - 2) +
                           "}}";
            auto answers = app.send(message);
            ASSERT_EQ(answers.answers.size(), 1U) << command.cmd << " " << depth;
            auto& scripts = app.runtime.main_window().scripts;
            if (depth <= limit) {
                EXPECT_TRUE(answers.replied()) << command.cmd << " " << depth << answers.error();
                ASSERT_EQ(scripts.size(), command.delivers ? 1U : 0U) << command.cmd;
                if (command.delivers) {
                    EXPECT_NE(scripts[0].find(nested(depth - 2)), std::string::npos);
                }
            } else {
                EXPECT_EQ(answers.error(), refused) << command.cmd << " " << depth;
                EXPECT_TRUE(scripts.empty()) << command.cmd;
            }
        }
    }
}

// Brackets inside strings are text, whatever escapes stand before them.
TEST(Wire, BracketsInStringsAreNotNesting) {
    const std::string brackets(1'000'000, '[');
    for (const auto& name : {brackets, "\\\"" + brackets, brackets + "\\\\"}) {
        TestApp app;
        auto answers = app.send(R"({"cmd": "greet", "args": {"name": "Pipe", "text": ")" + name +
                                R"(", "deep": )" + nested(frelt::k_max_message_depth - 2) + "}}");
        EXPECT_TRUE(answers.replied()) << name.substr(0, 8) << ": " << answers.error();
    }
}

// Page JSON reads as Json::parse reads it, repeated keys included, without its
// member-by-member lookup: a message of many keys costs time in proportion.
TEST(Wire, PageJsonReadsLikeTheLibrary) {
    for (const char* text : {
             R"({"a": 1, "b": [true, null, 2.5, "x"], "c": {"d": {}}})",
             R"({"a": 1, "b": 2, "a": 3})",
             R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k3":"again"})",
             R"([{"x": 1, "x": {"y": 1, "y": 2}}, []])",
             R"("text")",
             "5",
         }) {
        auto read = frelt::parse_page_json(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->dump(), Json::parse(text).dump()) << text;
    }
    for (const char* text : {"", "{", R"({"a": 1,})", "[1] 2", "{\"a\": \"\xff\"}"}) {
        auto read = frelt::parse_page_json(text);
        ASSERT_TRUE(read) << text;
        EXPECT_TRUE(read->is_discarded()) << text;
    }

    constexpr std::size_t keys = 200'000;
    std::string many = "{";
    for (std::size_t i = 0; i < keys; ++i) {
        many += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
    }
    many += ",\"k7\":\"last\"}";
    auto read = frelt::parse_page_json(many);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), keys);
    EXPECT_EQ(read->begin().key(), "k0");
    EXPECT_EQ((*read)["k7"], "last");
    EXPECT_EQ((*read)["k199999"], 199999);
}

// Keys chosen to share one hash (as a page can compute them) read as the
// library reads them, repeats included, and a message of many of them is read
// in one go instead of probing one cluster per key.
TEST(Wire, PageJsonReadsCraftedKeysLikeTheLibrary) {
    auto keys = crafted_keys::sharing_one_hash(10'000);
    std::hash<std::string_view> hash;
    for (const auto& key : keys) {
        ASSERT_EQ(hash(key), hash(keys[0])) << "the crafted keys must share their hash";
    }
    auto object = [&](std::size_t from, std::size_t count, const std::string& value) {
        std::string text;
        for (std::size_t i = from; i < from + count; ++i) {
            text += (i == from ? "\"" : ",\"") + keys[i] + "\":" + value;
        }
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    for (const auto& c : std::vector<Case>{
             {"distinct keys", "{" + object(0, 64, "1") + "}"},
             {"each given twice",
              "{" + object(0, 64, "1") + "," + object(0, 64, "\"again\"") + "}"},
             {"repeats of a few", "{" + object(0, 64, "1") + "," + object(10, 3, "[2]") + "}"},
             {"nested objects", "[{" + object(0, 40, "{" + object(40, 40, "null") + "}") + "}]"},
             {"among ordinary keys", R"({"cmd":"greet","args":{)" + object(0, 50, "0") +
                                         R"(,"name":"x"},)" + object(50, 50, "0") + "}"},
         }) {
        auto read = frelt::parse_page_json(c.text);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->dump(), Json::parse(c.text).dump()) << c.name;
    }

    auto many = "{" + object(0, keys.size(), "0") + ",\"" + keys[7] + "\":\"last\"}";
    auto read = frelt::parse_page_json(many);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), keys.size());
    EXPECT_EQ(read->begin().key(), keys[0]);
    EXPECT_EQ((*read)[keys[7]], "last");
    EXPECT_EQ((*read)[keys.back()], 0);
}

// A message over the size bound is refused by its length, before anything is
// read, and the refusal names the bound; one at the bound is read.
TEST(Wire, MessageSizeIsBounded) {
    const std::string head = R"({"cmd": "greet", "args": {"name": ")";
    const std::string tail = R"("}})";
    for (std::size_t size : {frelt::k_max_message_bytes, frelt::k_max_message_bytes + 1}) {
        std::string message = head + std::string(size - head.size() - tail.size(), 'a') + tail;
        TestApp app;
        auto answers = app.send(message);
        ASSERT_EQ(answers.answers.size(), 1U);
        if (size <= frelt::k_max_message_bytes) {
            EXPECT_TRUE(answers.replied()) << answers.error().substr(0, 200);
        } else {
            EXPECT_EQ(answers.error(),
                      "invalid command call: the message is larger than the "
                      "64 MiB (67108864 bytes) a message may hold");
        }
    }
}

// The relay's call gate refuses with the host's own bounds and texts.
TEST(Wire, TheRelaysLimitsAreTheHosts) {
    auto script = frelt::call_limits_script();
    auto from = script.find("freeze(");
    auto to = script.rfind(") });");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    auto limits = Json::parse(script.substr(from + 7, to - from - 7));
    EXPECT_EQ(limits["messageBytes"], frelt::k_max_message_bytes);
    EXPECT_EQ(limits["inFlightBytes"], frelt::k_max_in_flight_bytes);
    EXPECT_GE(frelt::k_max_in_flight_bytes, 2 * frelt::k_max_message_bytes);
    TestApp app;
    EXPECT_EQ(limits["tooLarge"],
              app.send(std::string(frelt::k_max_message_bytes + 1, ' ')).error());
    auto in_flight = limits["inFlight"].get<std::string>();
    in_flight.replace(in_flight.find("{held}"), 6, "5");
    in_flight.replace(in_flight.find("{size}"), 6, "7");
    EXPECT_EQ(in_flight, frelt::in_flight_refusal(5, 7));
    EXPECT_EQ(in_flight,
              "invalid command call: this page's calls still waiting for an answer hold 5 bytes, "
              "and this one of 7 bytes would pass the 128 MiB one web view may have in flight; "
              "await some first");
}

// The sender comes from the runtime: a message that names its own origin or
// window changes nothing.
TEST(Dispatch, SenderFieldsInTheMessageAreIgnored) {
    TestApp app;
    auto answers = app.send(
        R"({"cmd": "plugin:app|version", "args": {}, "url": "http://main.localhost/", "window": "main"})",
        {"https://evil.example/", "main", "main"});
    EXPECT_EQ(answers.error(), "Command plugin:app|version not allowed by ACL");
}

}  // namespace
