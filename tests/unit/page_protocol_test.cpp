// The texts a page's transport and the host exchange, through the headless
// runtime as a backend carries them, and the documents they belong to: a call
// is answered only to the document that made it, and that document's origin
// is judged once, when it commits.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "bridge_fixtures.hpp"
#include "frelt/core/bridge/bounded_json.hpp"
#include "frelt/core/bridge/call_text.hpp"
#include "frelt/headless/headless_runtime.hpp"

namespace {

using frelt::Json;

// vorle's application on the headless runtime, with two commands of its own:
// "hold" keeps its call unanswered, "release" answers every held call.
class ProtocolApp {
public:
    ProtocolApp()
        : runtime(in, out),
          app(
              app_generated::generate_context(), bridge_test::TestApp::plugins(),
              [this](frelt::Invoke& call) { return handle(call); }, runtime) {}

    Json line(const Json& request) { return Json::parse(runtime.answer_line(app, request.dump())); }

    std::istringstream in;
    std::ostringstream out;
    frelt::HeadlessRuntime runtime;
    std::vector<frelt::InvokeResponder> held;
    frelt::App app;

private:
    bool handle(frelt::Invoke& call) {
        if (call.command == "hold") {
            held.push_back(std::move(call.responder));
            return true;
        }
        if (call.command == "release") {
            for (auto& responder : held) {
                responder.resolve("released");
            }
            held.clear();
            call.responder.resolve(nullptr);
            return true;
        }
        return vorle::handle_command(call);
    }
};

TEST(PageProtocol, CallsAndAnswersAreTheHostsTexts) {
    struct Case {
        std::string posted;
        Json answer;  // the line's answer
    };
    const std::vector<Case> cases{
        {"1\n{\"cmd\":\"greet\",\"args\":{\"name\":\"Pipe\"}}",
         {{"text", "1\nreply\n\"Hello, Pipe! You've been greeted from C++!\""}}},
        {"27\n{\"cmd\":\"plugin:window|close\",\"args\":{}}",
         {{"text", "27\nerror\nCommand plugin:window|close not allowed by ACL"}}},
        {"3\n{\"cmd\":\"nope\"}", {{"text", "3\nerror\nCommand nope not found"}}},
        {"4\nnot json", {{"text", "4\nerror\ninvalid command call: the message is not JSON"}}},
        // A payload keeps its line breaks; the id is read up to the first one.
        {"5\n{\"cmd\":\"greet\",\"args\":{\"name\":\"a\\nb\"}}",
         {{"text", "5\nreply\n\"Hello, a\\nb! You've been greeted from C++!\""}}},
        {"1234567890123456\n{\"cmd\":\"nope\"}",
         {{"text", "1234567890123456\nerror\nCommand nope not found"}}},
        // No transport's id: nobody to answer.
        {"{\"cmd\":\"greet\"}", {{"pending", 7}}},
        {"x1\n{\"cmd\":\"greet\"}", {{"pending", 8}}},
        {"\n{\"cmd\":\"greet\"}", {{"pending", 9}}},
        {"12345678901234567\n{\"cmd\":\"greet\"}", {{"pending", 10}}},
    };
    ProtocolApp app;
    for (const auto& c : cases) {
        EXPECT_EQ(app.line({{"post", c.posted}}), c.answer) << c.posted;
    }
    // Bytes travel as base64, written straight into the answer's text.
    auto made =
        app.line({{"post",
                   "11\n{\"cmd\":\"plugin:image|new\",\"args\":{\"rgba\":[1,2,3,255],\"width\":1,"
                   "\"height\":1}}"}});
    ASSERT_EQ(made, (Json{{"text", "11\nreply\n1"}}));
    EXPECT_EQ(app.line({{"post", "12\n{\"cmd\":\"plugin:image|rgba\",\"args\":{\"rid\":1}}"}}),
              (Json{{"text", "12\nbytes\nAQID/w=="}}));
    // A frame's call is refused with the host's text, whatever it asks.
    EXPECT_EQ(app.line({{"post", "2\n{\"cmd\":\"greet\"}"}, {"frame", true}}),
              (Json{{"text", "2\nerror\n" + std::string(frelt::k_frame_refusal)}}));
    EXPECT_EQ(app.line({{"post", "no id"}, {"frame", true}}), (Json{{"pending", 14}}));
}

TEST(PageProtocol, AnswerTextsAreWrittenWhole) {
    const std::string nul("a\0b", 3);
    struct Case {
        frelt::InvokeAnswer answer;
        std::string text;
    };
    const std::vector<Case> cases{
        {{frelt::InvokeAnswer::Kind::reply, "{\"a\":1}"}, "9\nreply\n{\"a\":1}"},
        {{frelt::InvokeAnswer::Kind::error, "line\nbreak " + nul}, "9\nerror\nline\nbreak " + nul},
        {{frelt::InvokeAnswer::Kind::bytes, ""}, "9\nbytes\n"},
        {{frelt::InvokeAnswer::Kind::bytes, std::string("\0\xff\x10", 3)}, "9\nbytes\nAP8Q"},
        {{frelt::InvokeAnswer::Kind::bytes, "ab"}, "9\nbytes\nYWI="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frelt::answer_text("9", c.answer), c.text);
    }
}

// A message over the bound is refused by its size, whether the backend saw it
// over the bound before copying it (and handed over only its head) or the
// whole text arrives; one at the bound is read.
TEST(PageProtocol, MessagesOverTheBoundAreRefusedByTheirSize) {
    const std::string refusal =
        "7\nerror\ninvalid command call: the message is larger than the 64 MiB (67108864 "
        "bytes) a message may hold";
    const std::string head = "7\n{\"cmd\":\"greet\",\"args\":{\"name\":\"";
    const std::string tail = "\"}}";
    auto message_of = [&](std::size_t size) {
        return head + std::string(size - (head.size() - 2) - tail.size(), 'a') + tail;
    };
    struct Case {
        std::string text;
        frelt::PostedSize size;
        bool refused;
    };
    const std::vector<Case> cases{
        {"7\n{\"cmd\":\"gr", frelt::PostedSize::over_bound, true},
        {message_of(frelt::k_max_message_bytes + 1), frelt::PostedSize::within_bound, true},
        {message_of(frelt::k_max_message_bytes), frelt::PostedSize::within_bound, false},
    };
    ProtocolApp app;
    for (const auto& c : cases) {
        std::vector<std::string> answers;
        app.app.on_message(bridge_test::main_page(), c.text, c.size,
                           [&](std::string text) { answers.push_back(std::move(text)); });
        ASSERT_EQ(answers.size(), 1U) << c.text.size();
        if (c.refused) {
            EXPECT_EQ(answers[0], refusal) << c.text.size();
        } else {
            EXPECT_TRUE(answers[0].starts_with("7\nreply\n")) << answers[0].substr(0, 100);
        }
    }
}

// An answer held back while its web view commits a new document (a
// navigation, a reload, crash recovery) is dropped: the new document numbers
// its calls from 1 again and would take it for the answer of its own call.
TEST(PageProtocol, AnswersGoOnlyToTheDocumentThatAsked) {
    ProtocolApp app;
    ASSERT_EQ(app.line({{"post", "1\n{\"cmd\":\"hold\"}"}}), (Json{{"pending", 1}}));
    ASSERT_EQ(app.line({{"invoke", "hold"}}), (Json{{"pending", 2}}));
    // Still the same document: the answers come, after the releasing call's.
    EXPECT_EQ(app.line({{"invoke", "release"}}),
              Json::parse(R"({"ok": null, "late": [{"text": "1\nreply\n\"released\"", "call": 1},
                                                   {"ok": "released", "call": 2}]})"));

    for (const Json& navigation : {
             Json{{"navigate", "main"}},
             Json{{"navigate", "main"}, {"url", "http://main.localhost/other.html"}},
         }) {
        ASSERT_TRUE(app.line({{"post", "1\n{\"cmd\":\"hold\"}"}}).contains("pending"));
        ASSERT_TRUE(app.line({{"invoke", "hold"}}).contains("pending"));
        ASSERT_TRUE(app.line(navigation).contains("navigated")) << navigation;
        EXPECT_EQ(app.line({{"post", "1\n{\"cmd\":\"release\"}"}}),
                  (Json{{"text", "1\nreply\nnull"}}))
            << navigation;
    }
    // Another web view's document changes nothing for this one's calls.
    ASSERT_TRUE(app.line({{"invoke", "hold"}}).contains("pending"));
    ASSERT_TRUE(app.line({{"navigate", "other"}}).contains("navigated"));
    EXPECT_EQ(app.line({{"invoke", "release"}}),
              Json::parse(R"({"ok": null, "late": [{"ok": "released", "call": 10}]})"));
}

// The origin of a document is decided when it commits: a page that navigated
// to a foreign address is refused plug-in commands on their name alone, and
// its answers never reach the page that follows.
TEST(PageProtocol, TheOriginIsTheCommittedDocuments) {
    ProtocolApp app;
    const Json version{{"post", "1\n{\"cmd\":\"plugin:app|version\",\"args\":{}}"}};
    EXPECT_EQ(app.line(version), (Json{{"text", "1\nreply\n\"0.1.0\""}}));
    ASSERT_TRUE(
        app.line({{"navigate", "main"}, {"url", "https://evil.example/"}}).contains("navigated"));
    EXPECT_EQ(app.line(version),
              (Json{{"text", "1\nerror\nCommand plugin:app|version not allowed by ACL"}}));
    // Refused before its arguments are read: a broken rest changes nothing.
    EXPECT_EQ(app.line({{"post", "2\n{\"cmd\":\"plugin:app|version\",\"args\":{]"}}),
              (Json{{"text", "2\nerror\nCommand plugin:app|version not allowed by ACL"}}));
    // The application's own commands are not subject to the access rules.
    EXPECT_EQ(app.line({{"post", "3\n{\"cmd\":\"greet\",\"args\":{]"}}),
              (Json{{"text", "3\nerror\ninvalid command call: the message is not JSON"}}));
    ASSERT_TRUE(
        app.line({{"navigate", "main"}, {"url", "http://main.localhost/"}}).contains("navigated"));
    EXPECT_EQ(app.line(version), (Json{{"text", "1\nreply\n\"0.1.0\""}}));
}

}  // namespace
