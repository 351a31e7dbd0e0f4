// The shell's core plug-ins answering through the bridge, and the event bus.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "bridge_fixtures.hpp"
#include "fd_handle.hpp"
#include "frelt/core/base64.hpp"
#include "frelt/core/package_kind.hpp"
#include "png_fixtures.hpp"

namespace {

using bridge_test::TestApp;
using frelt::Json;

TEST(AppPlugin, DescribesTheApplication) {
    TestApp app;
    auto kind = frelt::package_kind();
    struct Case {
        const char* command;
        Json reply;
    };
    for (const auto& c : std::vector<Case>{
             {"plugin:app|version", "0.1.0"},
             {"plugin:app|name", "vorle"},
             {"plugin:app|identifier", app.app.context().config.identifier},
             {"plugin:app|frelt_version", "0.1.0"},
             {"plugin:app|bundle_type", kind ? Json(frelt::package_kind_name(*kind)) : Json()},
         }) {
        EXPECT_EQ(app.call(c.command, Json::object()).reply(), c.reply) << c.command;
    }
    Json listener{{"event", "back"}, {"handler", 4}};
    EXPECT_EQ(app.call("plugin:app|register_listener", listener).reply(), Json(nullptr));
    EXPECT_EQ(app.call("plugin:app|remove_listener", listener).reply(), Json(nullptr));
    EXPECT_EQ(app.call("plugin:app|remove_listener", listener).error(), "no listener 4 for `back`");
}

TEST(PathPlugin, PathArithmetic) {
    struct Case {
        const char* command;
        Json args;
        Json reply;
    };
    const std::vector<Case> cases{
        {"join", {{"paths", {"a", "b/", "../c", "", "d.txt"}}}, "a/c/d.txt"},
        {"join", {{"paths", {"/", "x"}}}, "/x"},
        {"join", {{"paths", {"a", "/b"}}}, "a/b"},
        {"join", {{"paths", Json::array()}}, "."},
        {"normalize", {{"path", "/a/./b/../c"}}, "/a/c"},
        {"normalize", {{"path", ""}}, "."},
        {"dirname", {{"path", "/a/b/c.txt"}}, "/a/b"},
        {"dirname", {{"path", "/a/b/"}}, "/a"},
        {"dirname", {{"path", "c.txt"}}, "."},
        {"dirname", {{"path", "/"}}, "/"},
        {"extname", {{"path", "/a/b.tar.gz"}}, "gz"},
        {"extname", {{"path", "/a/.hidden"}}, ""},
        {"extname", {{"path", "/a/b"}}, ""},
        {"basename", {{"path", "/a/b.txt"}}, "b.txt"},
        {"basename", {{"path", "/a/b.txt"}, {"ext", ".txt"}}, "b"},
        {"basename", {{"path", "/a/.txt"}, {"ext", ".txt"}}, ".txt"},
        {"basename", {{"path", "/a/dir/"}}, "dir"},
        {"is_absolute", {{"path", "/a"}}, true},
        {"is_absolute", {{"path", "a/b"}}, false},
        {"resolve_directory", {{"directory", "home"}}, "/home/ann"},
        {"resolve_directory", {{"directory", "home"}, {"path", "x/../y.txt"}}, "/home/ann/y.txt"},
    };
    for (const auto& c : cases) {
        TestApp app;
        auto answers = app.call("plugin:path|" + std::string(c.command), c.args);
        EXPECT_EQ(answers.reply(), c.reply)
            << c.command << " " << c.args << ": " << answers.error();
    }
    TestApp app;
    auto cwd = std::filesystem::current_path().generic_string();
    EXPECT_EQ(app.call("plugin:path|resolve", Json{{"paths", {"a", "../b/"}}}).reply(),
              Json(cwd + "/b"));
    EXPECT_EQ(app.call("plugin:path|resolve", Json{{"paths", {"/x", "y"}}}).reply(), Json("/x/y"));
    // The application's own folders are the system's with the identifier appended.
    const auto& id = app.app.context().config.identifier;
    for (const auto& [directory, path] : std::vector<std::pair<std::string, std::string>>{
             {"appConfig", "/home/ann/.config/" + id},
             {"appLocalData", "/home/ann/.local/share/" + id},
             {"appLog", "/home/ann/.local/share/" + id + "/logs"},
         }) {
        EXPECT_EQ(app.call("plugin:path|resolve_directory", Json{{"directory", directory}}).reply(),
                  Json(path))
            << directory;
    }
    EXPECT_EQ(app.call("plugin:path|resolve_directory", Json{{"directory", "appData"}}).error(),
              "the appData directory is not known on this system");
    EXPECT_EQ(app.call("plugin:path|resolve_directory", Json{{"directory", "nowhere"}}).error(),
              "unknown directory `nowhere`");
    EXPECT_EQ(app.call("plugin:path|join", Json{{"paths", {"a", 1}}}).error(),
              "invalid args `paths` for command `join`: invalid type: integer `1`, expected a "
              "string");
}

TEST(WindowPlugin, QueriesTheCallersWindowOrANamedOne) {
    TestApp app;
    auto& other = app.runtime.add_window("other");
    other.current.title = "Other";
    other.current.maximized = true;
    frelt::Monitor monitor;
    monitor.name = "left";
    monitor.size = {1000, 800};
    monitor.position = {-1000, 0};
    app.runtime.monitor_list = {monitor};
    struct Case {
        const char* command;
        Json args;
        Json reply;
    };
    const std::vector<Case> cases{
        {"title", Json::object(), "main title"},
        {"title", {{"label", "other"}}, "Other"},
        {"inner_size", Json::object(), {{"width", 800}, {"height", 600}}},
        {"outer_size", Json::object(), {{"width", 810}, {"height", 640}}},
        {"inner_position", Json::object(), {{"x", 5}, {"y", 30}}},
        {"is_maximized", {{"label", "other"}}, true},
        {"is_maximized", Json::object(), false},
        {"is_resizable", Json::object(), true},
        {"theme", Json::object(), "light"},
        {"scale_factor", Json::object(), 1.0},
        {"get_all_windows", Json::object(), {"main", "other"}},
        {"cursor_position", Json::object(), {{"x", 7}, {"y", 9}}},
        {"current_monitor", Json::object(), nullptr},
        {"monitor_from_point",
         {{"x", -1}, {"y", 799}},
         {{"name", "left"},
          {"size", {{"width", 1000}, {"height", 800}}},
          {"position", {{"x", -1000}, {"y", 0}}},
          {"workArea",
           {{"position", {{"x", 0}, {"y", 0}}}, {"size", {{"width", 0}, {"height", 0}}}}},
          {"scaleFactor", 1.0}}},
        {"monitor_from_point", {{"x", 0}, {"y", 0}}, nullptr},
    };
    for (const auto& c : cases) {
        auto answers = app.call("plugin:window|" + std::string(c.command), c.args);
        EXPECT_EQ(answers.reply(), c.reply)
            << c.command << " " << c.args << ": " << answers.error();
    }
    EXPECT_EQ(app.call("plugin:window|title", Json{{"label", "nope"}}).error(),
              "there is no window labelled `nope`");
    EXPECT_EQ(app.call("plugin:window|primary_monitor", Json::object()).reply()["name"], "left");

    // The title bar's toggle only changes a window that may be maximized.
    auto& main = app.runtime.main_window();
    EXPECT_EQ(app.call("plugin:window|internal_toggle_maximize", Json::object()).reply(), Json());
    EXPECT_TRUE(main.current.maximized);
    main.current.maximizable = false;
    app.call("plugin:window|internal_toggle_maximize", Json::object());
    EXPECT_TRUE(main.current.maximized);
}

TEST(WebviewPlugin, OneWebviewPerWindow) {
    TestApp app;
    EXPECT_EQ(app.call("plugin:webview|get_all_webviews", Json::object()).reply(),
              Json::parse(R"([{"label": "main", "windowLabel": "main"}])"));
    EXPECT_EQ(app.call("plugin:webview|webview_size", Json::object()).reply(),
              Json::parse(R"({"width": 800, "height": 600})"));
    EXPECT_EQ(app.call("plugin:webview|webview_position", Json::object()).reply(),
              Json::parse(R"({"x": 0, "y": 0})"));
}

std::vector<std::uint8_t> icon_png() {
    std::ifstream in(VORLE_ICON_32, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImagePlugin, ImagesLiveInTheResourceTableUntilClosed) {
    TestApp app;
    auto made = app.call("plugin:image|new",
                         Json{{"rgba", {1, 2, 3, 4, 5, 6, 7, 8}}, {"width", 2}, {"height", 1}});
    ASSERT_TRUE(made.replied()) << made.error();
    auto rid = made.reply();
    EXPECT_EQ(app.call("plugin:image|size", Json{{"rid", rid}}).reply(),
              Json::parse(R"({"width": 2, "height": 1})"));
    EXPECT_EQ(app.call("plugin:image|rgba", Json{{"rid", rid}}).bytes(),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(app.call("plugin:resources|close", Json{{"rid", rid}}).reply(), Json());
    EXPECT_EQ(app.call("plugin:image|size", Json{{"rid", rid}}).error(),
              "there is no image with the id " + rid.dump());
    EXPECT_EQ(app.call("plugin:resources|close", Json{{"rid", rid}}).error(),
              "there is no resource with the id " + rid.dump());

    auto png = icon_png();
    ASSERT_FALSE(png.empty());
    auto raw = app.send(
        Json{{"cmd", "plugin:image|from_bytes"}, {"bytes", frelt::base64_encode(png)}}.dump());
    ASSERT_TRUE(raw.replied()) << raw.error();
    EXPECT_EQ(app.call("plugin:image|size", Json{{"rid", raw.reply()}}).reply(),
              Json::parse(R"({"width": 32, "height": 32})"));
    EXPECT_EQ(app.call("plugin:image|rgba", Json{{"rid", raw.reply()}}).bytes().value().size(),
              32U * 32 * 4);
    auto listed = app.call("plugin:image|from_bytes", Json{{"bytes", png}});
    EXPECT_TRUE(listed.replied()) << listed.error();
    auto from_path = app.call("plugin:image|from_path", Json{{"path", VORLE_ICON_32}});
    EXPECT_TRUE(from_path.replied()) << from_path.error();
    EXPECT_NE(raw.reply(), from_path.reply());
}

TEST(ImagePlugin, RejectsWhatIsNotAnImage) {
    struct Case {
        const char* command;
        Json args;
        std::string error;
    };
    auto truncated = icon_png();
    truncated.resize(60);
    const std::vector<Case> cases{
        {"new",
         {{"rgba", {1, 2, 3}}, {"width", 1}, {"height", 1}},
         "an image of 1 x 1 pixels needs 4 bytes of RGBA, got 3"},
        {"new",
         {{"rgba", {1, 2, 3, 256}}, {"width", 1}, {"height", 1}},
         "invalid args `rgba` for command `new`: invalid type: integer `256`, expected a sequence "
         "of bytes (0 to 255)"},
        {"new",
         {{"rgba", Json::array()}, {"width", 100000}, {"height", 100000}},
         "an image of 100000 x 100000 pixels is larger than the host accepts (16 MiB of RGBA at "
         "most)"},
        {"new",
         {{"rgba", Json::array()}, {"width", -1}, {"height", 1}},
         "invalid args `width` for command `new`: invalid value: integer `-1`, expected u32"},
        {"from_bytes", {{"bytes", {1, 2, 3}}}, "not a PNG image"},
        // A chunk's claimed size is what libpng would allocate before reading it.
        {"from_bytes",
         {{"bytes", png_test::with_oversized_chunk(png_test::solid_png(1, 1), "tEXt", 0x7fff0000)}},
         "not a readable PNG image: a chunk claims more bytes than the file holds"},
        {"from_bytes",
         {{"bytes", png_test::with_oversized_chunk(png_test::solid_png(1, 1), "zTXt", 100)}},
         "not a readable PNG image: a chunk claims more bytes than the file holds"},
        {"from_path", {{"path", "/dev/zero"}}, "`/dev/zero` is not a readable file"},
        {"from_path",
         {{"path", "/nonexistent/x.png"}},
         "`/nonexistent/x.png` is not a readable file"},
        {"from_path", {{"path", "/proc/self/status"}}, "not a PNG image"},
        {"from_path", {{"path", VORLE_CAPABILITY_FILE}}, "not a PNG image"},
        {"rgba", {{"rid", 99}}, "there is no image with the id 99"},
    };
    for (const auto& c : cases) {
        TestApp app;
        EXPECT_EQ(app.call("plugin:image|" + std::string(c.command), c.args).error(), c.error)
            << c.command << " " << c.args;
    }
    TestApp app;
    auto answer = app.call("plugin:image|from_bytes", Json{{"bytes", truncated}}).error();
    EXPECT_TRUE(answer.starts_with("not a readable PNG image")) << answer;
}

// A scratch folder of the test's own, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("frelt-image-" + std::to_string(getpid()) + "-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// from_path judges the file it opened, not the one a path named a moment
// before: nothing that only looks like a file is waited on, even when another
// process swaps a link between a PNG file and a FIFO while the page calls.
TEST(ImagePlugin, FromPathReadsOnlyTheRegularFileItOpened) {
    ScratchFolder scratch;
    const auto png = scratch / "good.png";
    const auto fifo = scratch / "fifo";
    std::filesystem::copy_file(VORLE_ICON_32, png);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, scratch / "to-fifo");
    std::filesystem::create_directory(scratch / "folder");
    TestApp app;
    for (const auto& name : {"fifo", "to-fifo", "folder"}) {
        EXPECT_EQ(app.call("plugin:image|from_path", Json{{"path", scratch / name}}).error(),
                  "`" + scratch / name + "` is not a readable file");
    }

    const auto swapped = scratch / "swapped";
    std::filesystem::create_symlink(png, swapped);
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        const auto next = scratch / "next";
        for (unsigned i = 0; !done; ++i) {
            ::symlink(i % 2 == 0 ? fifo.c_str() : png.c_str(), next.c_str());
            ::rename(next.c_str(), swapped.c_str());
            // Lets go of a reader that waits for a writer, so that a fault
            // shows as a wrong answer instead of a test that never ends.
            fd_test::Fd writer = fd_test::Fd::adopt(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        }
    });
    // Until both have been seen often, so the race was run, however the
    // machine schedules the swapper.
    std::size_t decoded = 0;
    std::size_t refused = 0;
    for (int i = 0; (decoded < 100 || refused < 100) && i < 200'000; ++i) {
        auto answer = app.call("plugin:image|from_path", Json{{"path", swapped}});
        if (answer.replied()) {
            ++decoded;
            app.call("plugin:resources|close", Json{{"rid", answer.reply()}});
        } else if (answer.error() == "`" + swapped + "` is not a readable file") {
            ++refused;
        } else {
            ADD_FAILURE() << "call " << i << ": " << answer.error();
            break;
        }
    }
    done = true;
    swapper.join();
    EXPECT_GE(decoded, 100U);
    EXPECT_GE(refused, 100U);
}

class Sized final : public frelt::Resource {
public:
    explicit Sized(std::uint64_t bytes) : m_bytes(bytes) {}
    std::uint64_t held_bytes() const override { return m_bytes; }

private:
    std::uint64_t m_bytes;
};

// A page cannot make the host keep images without bound: each image is judged
// by the size its file claims, before decoding, against a limit per image and
// one for everything its web view holds.
TEST(ImagePlugin, LimitsPerImageAndPerWebview) {
    const std::string too_large =
        "an image of 2049 x 2048 pixels is larger than the host accepts (16 MiB of RGBA at most)";
    const std::string too_many =
        "an image of 2048 x 2048 pixels does not fit beside the images this page already holds "
        "(64 MiB of RGBA at most for one web view); close some first";
    auto from_bytes = [](TestApp& app, const std::vector<std::uint8_t>& file,
                         frelt::CallSource source = bridge_test::main_page()) {
        return app.send(
            Json{{"cmd", "plugin:image|from_bytes"}, {"bytes", frelt::base64_encode(file)}}.dump(),
            std::move(source));
    };
    struct Case {
        std::vector<std::uint8_t> file;
        std::string error;  // "" when accepted
    };
    const std::vector<Case> cases{
        {png_test::claiming_png(2049, 2048), too_large},
        {png_test::claiming_png(4096, 4096),
         "an image of 4096 x 4096 pixels is larger than the "
         "host accepts (16 MiB of RGBA at most)"},
        {png_test::claiming_png(1'000'000, 1'000'000),
         "an image of 1000000 x 1000000 pixels is larger than the host accepts (16 MiB of RGBA at "
         "most)"},
        {png_test::solid_png(2048, 2048), ""},
        {png_test::solid_png(1, 1), ""},
    };
    for (const auto& c : cases) {
        TestApp app;
        auto answer = from_bytes(app, c.file);
        if (c.error.empty()) {
            EXPECT_TRUE(answer.replied()) << answer.error();
        } else {
            EXPECT_EQ(answer.error(), c.error);
        }
    }

    // Four of the largest fill a web view; closing one makes room again.
    TestApp app;
    auto large = png_test::solid_png(2048, 2048);
    std::vector<Json> held;
    for (int i = 0; i < 4; ++i) {
        auto answer = from_bytes(app, large);
        ASSERT_TRUE(answer.replied()) << i << ": " << answer.error();
        held.push_back(answer.reply());
    }
    EXPECT_EQ(from_bytes(app, large).error(), too_many);
    EXPECT_EQ(
        app.call("plugin:image|new", Json{{"rgba", {1, 2, 3, 4}}, {"width", 1}, {"height", 1}})
            .error(),
        "an image of 1 x 1 pixels does not fit beside the images this page already holds "
        "(64 MiB of RGBA at most for one web view); close some first");
    auto big_new = Json{{"rgba", Json::array()}, {"width", 2048}, {"height", 2048}};
    EXPECT_EQ(app.call("plugin:image|new", big_new).error(), too_many);
    ASSERT_TRUE(app.call("plugin:resources|close", Json{{"rid", held.back()}}).replied());
    EXPECT_TRUE(from_bytes(app, large).replied());

    // Another web view has a budget of its own.
    frelt::ResourceTable table;
    auto a = table.add("main", std::make_unique<Sized>(100));
    ASSERT_TRUE(a);
    ASSERT_TRUE(table.add("other", std::make_unique<Sized>(7)));
    ASSERT_TRUE(table.add("main", std::make_unique<Sized>(20)));
    EXPECT_EQ(table.usage("main").bytes, 120U);
    EXPECT_EQ(table.usage("other").bytes, 7U);
    EXPECT_FALSE(table.close(*a, "other"));
    EXPECT_TRUE(table.close(*a, "main"));
    EXPECT_FALSE(table.close(*a, "main"));
    EXPECT_EQ(table.usage("main").bytes, 20U);
    EXPECT_EQ(table.usage("main").count, 1U);
    EXPECT_EQ(table.usage("nobody").count, 0U);
}

// The authority of this context admits every window and web view to the
// image and resource commands, so only the resource table stands between one
// web view and another's images.
frelt::Context context_open_to_every_webview() {
    static constexpr std::string_view k_every[] = {"*"};
    static constexpr frelt::ResolvedEntry k_entry[] = {
        {frelt::OriginKind::local, {}, k_every, k_every, std::nullopt}};
    static constexpr frelt::CommandEntries k_allowed[] = {
        {"plugin:image|from_bytes", k_entry}, {"plugin:image|new", k_entry},
        {"plugin:image|rgba", k_entry},       {"plugin:image|size", k_entry},
        {"plugin:resources|close", k_entry},
    };
    auto context = app_generated::generate_context();
    context.authority = frelt::Authority(frelt::AuthorityTables{k_allowed, {}, {}, {}, false});
    return context;
}

TEST(Resources, BelongToTheWebviewThatMadeThem) {
    TestApp app(context_open_to_every_webview());
    app.runtime.add_window("other");
    const frelt::CallSource other{"http://main.localhost/", "other", "other"};
    const Json tiny{{"rgba", {1, 2, 3, 4}}, {"width", 1}, {"height", 1}};
    auto rid = app.call("plugin:image|new", tiny).reply();
    ASSERT_TRUE(rid.is_number()) << rid;
    auto other_rid = app.call("plugin:image|new", tiny, other).reply();
    ASSERT_TRUE(other_rid.is_number()) << other_rid;

    // To another web view the id names nothing, the same as an id never given.
    struct Case {
        const char* command;
        std::string error;
    };
    const std::vector<Case> cases{
        {"plugin:image|size", "there is no image with the id " + rid.dump()},
        {"plugin:image|rgba", "there is no image with the id " + rid.dump()},
        {"plugin:resources|close", "there is no resource with the id " + rid.dump()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app.call(c.command, Json{{"rid", rid}}, other).error(), c.error) << c.command;
    }
    EXPECT_EQ(app.call("plugin:image|size", Json{{"rid", rid}}).reply(),
              Json::parse(R"({"width": 1, "height": 1})"));
    EXPECT_EQ(app.call("plugin:image|rgba", Json{{"rid", rid}}).bytes(),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(app.call("plugin:resources|close", Json{{"rid", rid}}).replied());
    EXPECT_TRUE(app.call("plugin:image|size", Json{{"rid", other_rid}}, other).replied());
}

// A new document in a web view (navigation, reload, crash recovery) starts with
// nothing held: the old page's images are let go, and its budget with them.
// Another web view keeps its own.
TEST(Resources, GoWithTheirDocument) {
    TestApp app(context_open_to_every_webview());
    app.runtime.add_window("other");
    const frelt::CallSource other{"http://main.localhost/", "other", "other"};
    auto large = frelt::base64_encode(png_test::solid_png(2048, 2048));
    auto from_bytes = [&](frelt::CallSource source = bridge_test::main_page()) {
        return app.send(Json{{"cmd", "plugin:image|from_bytes"}, {"bytes", large}}.dump(),
                        std::move(source));
    };
    std::vector<Json> held;
    for (int i = 0; i < 4; ++i) {
        auto answer = from_bytes();
        ASSERT_TRUE(answer.replied()) << i << ": " << answer.error();
        held.push_back(answer.reply());
    }
    ASSERT_FALSE(from_bytes().replied());
    auto others = from_bytes(other);
    ASSERT_TRUE(others.replied()) << others.error();

    app.page_load("main");
    for (const auto& rid : held) {
        EXPECT_EQ(app.call("plugin:image|size", Json{{"rid", rid}}).error(),
                  "there is no image with the id " + rid.dump());
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(from_bytes().replied()) << i;
    }
    EXPECT_TRUE(app.call("plugin:image|size", Json{{"rid", others.reply()}}, other).replied());
}

// Resources and listeners are counted per web view, so a page that makes them
// in a loop stops at a limit instead of growing the host.
TEST(Limits, ResourcesAndListenersPerWebview) {
    TestApp app;
    const Json tiny{{"rgba", {1, 2, 3, 4}}, {"width", 1}, {"height", 1}};
    Json last;
    for (std::size_t i = 0; i < frelt::k_max_resources_per_webview; ++i) {
        auto answer = app.call("plugin:image|new", tiny);
        ASSERT_TRUE(answer.replied()) << i << ": " << answer.error();
        last = answer.reply();
    }
    EXPECT_EQ(app.call("plugin:image|new", tiny).error(),
              "this page already holds 4096 resources, the most the host keeps for one web view; "
              "close some first");
    ASSERT_TRUE(app.call("plugin:resources|close", Json{{"rid", last}}).replied());
    EXPECT_TRUE(app.call("plugin:image|new", tiny).replied());

    Json listener;
    for (std::size_t i = 0; i < frelt::k_max_listeners_per_webview; ++i) {
        auto answer = app.call("plugin:event|listen", Json{{"event", "e"}, {"handler", i}});
        ASSERT_TRUE(answer.replied()) << i << ": " << answer.error();
        listener = answer.reply();
    }
    EXPECT_EQ(app.call("plugin:event|listen", Json{{"event", "f"}, {"handler", 1}}).error(),
              "this page already has 1024 event listeners, the most the host keeps for one web "
              "view; unlisten some first");
    // Another web view's subscriptions are its own.
    auto& events = const_cast<frelt::EventBus&>(app.app.events());
    EXPECT_TRUE(events.listen("e", "other", 1));
    ASSERT_TRUE(
        app.call("plugin:event|unlisten", Json{{"event", "e"}, {"id", listener}}).replied());
    EXPECT_TRUE(app.call("plugin:event|listen", Json{{"event", "f"}, {"handler", 1}}).replied());
    // However many listen, one emit hands the payload to the page once.
    const std::string large(1 << 20, 'x');
    auto& main = app.runtime.main_window();
    main.scripts.clear();
    ASSERT_TRUE(app.call("plugin:event|emit", Json{{"event", "e"}, {"payload", large}}).replied());
    ASSERT_EQ(main.scripts.size(), 1U);
    EXPECT_LT(main.scripts[0].size(), large.size() + 16 * frelt::k_max_listeners_per_webview);
    // A new document starts with none.
    app.page_load("main");
    EXPECT_TRUE(app.call("plugin:event|listen", Json{{"event", "g"}, {"handler", 1}}).replied());

    const std::string longest(frelt::k_max_event_name_bytes, 'n');
    EXPECT_TRUE(
        app.call("plugin:event|listen", Json{{"event", longest}, {"handler", 1}}).replied());
    for (const char* command : {"listen", "emit"}) {
        EXPECT_EQ(app.call("plugin:event|" + std::string(command),
                           Json{{"event", longest + "n"}, {"handler", 1}})
                      .error(),
                  "invalid args `event` for command `" + std::string(command) +
                      "`: an event name is at most 256 bytes long");
    }
}

// The delivery script carries the payload's text as it is: UTF-8 unescaped (a
// large non-ASCII payload once grew six-fold), JSON's own escapes, and the two
// line separators escaped; the literal reads back as the message.
TEST(EventBus, DeliveryScriptsKeepUtf8AsItIs) {
    const std::string prefix = "window.__FRELT_INTERNALS__.deliverEvent(";
    const std::string suffix = ", [[1,2]]);";
    struct Case {
        const char* name;
        std::string text;
        std::string in_script;  // what the literal holds for it
    };
    for (const auto& c : std::vector<Case>{
             {"ascii", "pipe", "pipe"},
             {"two, three and four bytes", "ü日😀", "ü日😀"},
             {"quotes and backslashes", "a\"b\\c", "a\\\\\\\"b\\\\\\\\c"},
             {"control characters", "a\nb\x01", "a\\\\nb\\\\u0001"},
             {"line separators", "a\u2028b\u2029c", "a\\u2028b\\u2029c"},
             {"invalid UTF-8", "a\xff", "a\xEF\xBF\xBD"},
         }) {
        frelt::EventCallback callback{1, 2};
        auto script = frelt::event_delivery_script("e", Json{{"t", c.text}}, {&callback, 1});
        ASSERT_EQ(script.substr(0, prefix.size()), prefix) << c.name;
        ASSERT_EQ(script.substr(script.size() - suffix.size()), suffix) << c.name;
        auto literal = script.substr(prefix.size(), script.size() - prefix.size() - suffix.size());
        EXPECT_NE(literal.find(c.in_script), std::string::npos) << c.name << ": " << literal;
        auto message = Json::parse(Json::parse(literal).get<std::string>());
        EXPECT_EQ(message["payload"]["t"],
                  Json::parse(Json(c.text).dump(-1, ' ', false, Json::error_handler_t::replace)))
            << c.name;
    }
    // A large non-ASCII payload costs its own size, not six times that.
    std::string text;
    for (int i = 0; i < 100'000; ++i) {
        text += "日";
    }
    frelt::EventCallback callback{1, 2};
    auto script = frelt::event_delivery_script("e", Json{{"t", text}}, {&callback, 1});
    EXPECT_LT(script.size(), text.size() + 200);
}

TEST(EventBus, ListenersGetEventsInTheirOwnWebview) {
    TestApp app;
    auto& other = app.runtime.add_window("other");
    auto& main = app.runtime.main_window();
    frelt::CallSource other_page{"http://main.localhost/", "other", "other"};
    // "other" is outside the capability, so its listener is made on the bus directly.
    auto main_id = app.call("plugin:event|listen", Json{{"event", "ping"}, {"handler", 7}}).reply();
    ASSERT_TRUE(main_id.is_number()) << main_id;
    EXPECT_EQ(app.call("plugin:event|listen", Json{{"event", "ping"}, {"handler", 8}}, other_page)
                  .error(),
              "Command plugin:event|listen not allowed by ACL");
    ASSERT_TRUE(const_cast<frelt::EventBus&>(app.app.events()).listen("ping", "other", 9));

    EXPECT_EQ(
        app.call("plugin:event|emit", Json{{"event", "ping"}, {"payload", {{"n", "ü"}}}}).reply(),
        Json());
    ASSERT_EQ(main.scripts.size(), 1U);
    EXPECT_EQ(main.scripts[0],
              "window.__FRELT_INTERNALS__.deliverEvent("
              "\"{\\\"event\\\":\\\"ping\\\",\\\"id\\\":0,\\\"payload\\\":{\\\"n\\\":"
              "\\\"ü\\\"}}\", [[7," +
                  main_id.dump() + "]]);");
    ASSERT_EQ(other.scripts.size(), 1U);

    app.call("plugin:event|emit_to", Json{{"target", "other"}, {"event", "ping"}});
    EXPECT_EQ(main.scripts.size(), 1U);
    ASSERT_EQ(other.scripts.size(), 2U);
    EXPECT_NE(other.scripts[1].find(R"(\"payload\":null)"), std::string::npos);

    // Backends raise events (file drops) through the host.
    app.app.emit("ping", Json{{"paths", {"/tmp/a.png"}}}, "main");
    EXPECT_EQ(main.scripts.size(), 2U);
    EXPECT_EQ(other.scripts.size(), 2U);
    app.app.emit("ping", nullptr, "");
    EXPECT_EQ(main.scripts.size(), 3U);
    EXPECT_EQ(other.scripts.size(), 3U);
    app.app.emit("pong", nullptr, "");
    EXPECT_EQ(main.scripts.size(), 3U);

    // Unsubscribing only touches the caller's own listener.
    EXPECT_EQ(app.call("plugin:event|unlisten", Json{{"event", "ping"}, {"id", main_id}}).reply(),
              Json());
    app.app.emit("ping", nullptr, "");
    EXPECT_EQ(main.scripts.size(), 3U);
    EXPECT_EQ(other.scripts.size(), 4U);

    // A new document in a web view drops what the old one subscribed to.
    app.page_load("other");
    EXPECT_TRUE(app.app.events().listeners().empty());
    EXPECT_EQ(app.call("plugin:event|emit", Json{{"event", ""}}).error(),
              "invalid args `event` for command `emit`: an event name cannot be empty");
}

}  // namespace
