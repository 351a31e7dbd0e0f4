// Revealing files without a file manager opens a folder, never the item: a
// file passed where a folder was expected, a script, a link to a file. What
// would be launched is recorded by a fake launcher instead. Asking the file
// manager never holds up the main loop: a stand-in on a private bus that
// answers late, refuses or never answers shows it.
#include "frelt/gtk/reveal.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frelt/gtk/glib_handles.hpp"

namespace {

namespace fs = std::filesystem;
using frelt::gtk::GObjectPtr;

struct RecordingLauncher {
    bool has_file_manager = false;
    std::vector<std::vector<std::string>> shown;
    std::vector<std::string> opened;

    frelt::gtk::DesktopLauncher launcher() {
        return {.show_items =
                    [this](const std::vector<std::string>& uris,
                           const std::function<void(bool)>& answered) {
                        if (has_file_manager) {
                            shown.push_back(uris);
                        }
                        answered(has_file_manager);
                    },
                .open_default = [this](const std::string& uri) -> frelt::Result<void> {
                    opened.push_back(uri);
                    return {};
                }};
    }
};

// What reveal_in_folders answered, when the launcher answers at once.
std::optional<frelt::Result<void>> reveal_now(const std::vector<fs::path>& items,
                                              const frelt::gtk::DesktopLauncher& launcher,
                                              std::shared_ptr<frelt::gtk::FolderFallback> fallback =
                                                  std::make_shared<frelt::gtk::FolderFallback>()) {
    std::optional<frelt::Result<void>> out;
    frelt::gtk::reveal_in_folders(items, launcher, std::move(fallback),
                                  [&out](frelt::Result<void> answer) { out = std::move(answer); });
    return out;
}

class RevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root =
            fs::temp_directory_path() /
            ("frelt-reveal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(getpid()));
        fs::create_directories(m_root / "dir" / "sub");
        std::ofstream(m_root / "dir" / "evil.html") << "<script>alert(1)</script>";
        std::ofstream(m_root / "dir" / "run.sh") << "#!/bin/sh\n";
        fs::create_symlink(m_root / "dir" / "evil.html", m_root / "dir" / "link");
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string path(const std::string& relative) const { return (m_root / relative).string(); }
    std::string uri(const std::string& relative) const {
        return "file://" + (relative.empty() ? m_root.string() : path(relative));
    }

    fs::path m_root;
};

TEST_F(RevealTest, WithoutAFileManagerOpensOnlyTheContainingFolder) {
    struct Case {
        std::string item;
        std::optional<std::string> opens;  // the folder opened, or refused
    };
    const std::vector<Case> cases{
        {"dir/evil.html", "dir"},
        {"dir/sub", "dir"},
        {"dir/sub/", "dir"},
        {"dir/sub/.", "dir"},
        {"dir/run.sh/", "dir"},
        {"dir/./evil.html", "dir"},
        {"dir", ""},
        // The "folder" is a file, a link to one, or is missing.
        {"dir/evil.html/x", std::nullopt},
        {"dir/run.sh/x", std::nullopt},
        {"dir/link/x", std::nullopt},
        {"dir/missing/x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        RecordingLauncher recorder;
        const std::vector<fs::path> items{path(c.item)};
        auto answered = reveal_now(items, recorder.launcher());
        ASSERT_TRUE(answered);
        auto& revealed = *answered;
        if (c.opens) {
            EXPECT_TRUE(revealed) << revealed.error().message;
            EXPECT_EQ(recorder.opened, std::vector<std::string>{uri(*c.opens)});
        } else {
            ASSERT_FALSE(revealed);
            EXPECT_TRUE(recorder.opened.empty());
            // The same words whether the path is a file or nothing at all.
            EXPECT_EQ(revealed.error().message, "cannot show `" + path(c.item) + "` in its folder");
        }
    }
}

// Without a file manager each reveal would start the folder handler: many at
// once (or one after another) open one folder, and the rest are answered as
// that one was, or refused for another folder, whether or not it exists.
TEST_F(RevealTest, RevealsAskedForTogetherOpenOneFolder) {
    RecordingLauncher recorder;
    auto fallback = std::make_shared<frelt::gtk::FolderFallback>(std::chrono::seconds(60));
    std::vector<std::string> answers;
    auto reveal = [&](const std::string& item) {
        auto answered = reveal_now({path(item)}, recorder.launcher(), fallback);
        answers.push_back(answered && *answered ? "shown" : answered->error().message);
    };
    for (int i = 0; i < 300; ++i) {
        reveal("dir/evil.html");
    }
    reveal("dir/sub/x");
    reveal("dir/missing/x");
    EXPECT_EQ(recorder.opened, std::vector<std::string>{uri("dir")});
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "shown"), 300);
    EXPECT_EQ(answers.at(300), "cannot show `" + path("dir/sub/x") +
                                   "` in its folder: another folder was opened a moment ago");
    EXPECT_EQ(answers.at(301), "cannot show `" + path("dir/missing/x") +
                                   "` in its folder: another folder was opened a moment ago");

    // Once the spacing has passed, a folder is opened again.
    RecordingLauncher unspaced;
    auto every_time = std::make_shared<frelt::gtk::FolderFallback>(std::chrono::seconds(0));
    for (const auto* item : {"dir/evil.html", "dir/sub/x"}) {
        auto answered = reveal_now({path(item)}, unspaced.launcher(), every_time);
        EXPECT_TRUE(answered && *answered);
    }
    EXPECT_EQ(unspaced.opened, (std::vector<std::string>{uri("dir"), uri("dir/sub")}));
}

TEST_F(RevealTest, AFileManagerShowsEveryItemAndNothingIsOpened) {
    RecordingLauncher recorder;
    recorder.has_file_manager = true;
    const std::vector<fs::path> items{path("dir/evil.html"), path("dir/sub")};
    auto answered = reveal_now(items, recorder.launcher());
    ASSERT_TRUE(answered);
    EXPECT_TRUE(*answered);
    EXPECT_EQ(recorder.shown,
              (std::vector<std::vector<std::string>>{{uri("dir/evil.html"), uri("dir/sub")}}));
    EXPECT_TRUE(recorder.opened.empty());
}

// A file manager on a bus of the test's own, answering ShowItems as told.
class StandInFileManager {
public:
    enum class Answer { shows, refuses, never };

    StandInFileManager(const std::string& address, Answer answer, const bool* revealed)
        : m_answer(answer), m_revealed(revealed) {
        m_bus = GObjectPtr<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr));
        m_node = NodeInfo::adopt(g_dbus_node_info_new_for_xml(k_interface, nullptr));
        static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
        m_object = g_dbus_connection_register_object(m_bus.get(), "/org/freedesktop/FileManager1",
                                                     m_node->interfaces[0], &vtable, this, nullptr,
                                                     nullptr);
        frelt::gtk::GVariantRef::adopt(g_dbus_connection_call_sync(
            m_bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 4U),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    }
    ~StandInFileManager() {
        for (auto* call : m_unanswered) {
            g_dbus_method_invocation_return_dbus_error(call, "org.example.Gone", "test over");
        }
        g_dbus_connection_unregister_object(m_bus.get(), m_object);
        if (!bus_closed()) {
            g_dbus_connection_close_sync(m_bus.get(), nullptr, nullptr);
        }
    }
    StandInFileManager(const StandInFileManager&) = delete;
    StandInFileManager& operator=(const StandInFileManager&) = delete;

    bool bus_closed() const { return g_dbus_connection_is_closed(m_bus.get()) != FALSE; }

    std::vector<std::vector<std::string>> asked;
    // Calls that arrived while the reveal had not answered yet.
    int asked_while_waiting = 0;

private:
    using NodeInfo = frelt::Handle<
        frelt::RefTraits<GDBusNodeInfo, g_dbus_node_info_ref, g_dbus_node_info_unref>>;
    static constexpr const char* k_interface =
        "<node><interface name='org.freedesktop.FileManager1'>"
        "<method name='ShowItems'><arg type='as' direction='in'/>"
        "<arg type='s' direction='in'/></method></interface></node>";

    static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                        GVariant* parameters, GDBusMethodInvocation* call, gpointer data) {
        auto* self = static_cast<StandInFileManager*>(data);
        GVariantIter* uris = nullptr;
        const gchar* startup = nullptr;
        g_variant_get(parameters, "(as&s)", &uris, &startup);
        std::vector<std::string> list;
        const gchar* uri = nullptr;
        while (g_variant_iter_next(uris, "&s", &uri)) {
            list.emplace_back(uri);
        }
        g_variant_iter_free(uris);
        self->asked.push_back(std::move(list));
        self->asked_while_waiting += *self->m_revealed ? 0 : 1;
        switch (self->m_answer) {
            case Answer::shows:
                g_dbus_method_invocation_return_value(call, nullptr);
                break;
            case Answer::refuses:
                g_dbus_method_invocation_return_dbus_error(call, "org.example.No", "no");
                break;
            case Answer::never:
                self->m_unanswered.push_back(call);
                break;
        }
    }

    Answer m_answer;
    const bool* m_revealed;
    GObjectPtr<GDBusConnection> m_bus;
    NodeInfo m_node;
    guint m_object = 0;
    std::vector<GDBusMethodInvocation*> m_unanswered;
};

TEST_F(RevealTest, TheMainLoopRunsWhileTheFileManagerTakesItsTime) {
    auto test_bus = GObjectPtr<GTestDBus>::adopt(g_test_dbus_new(G_TEST_DBUS_NONE));
    g_test_dbus_up(test_bus.get());
    const std::string address = g_test_dbus_get_bus_address(test_bus.get());

    enum class FileManager { shows, refuses, never_answers, absent, no_bus };
    struct Case {
        const char* name;
        FileManager file_manager;
        bool folder_opened;
    };
    const std::vector<Case> cases{
        {"answers", FileManager::shows, false},
        {"refuses", FileManager::refuses, true},
        {"never answers", FileManager::never_answers, true},
        {"none on the bus", FileManager::absent, true},
        {"no bus at all", FileManager::no_bus, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool revealed = false;
        std::optional<StandInFileManager> stand_in;
        if (c.file_manager == FileManager::shows || c.file_manager == FileManager::refuses ||
            c.file_manager == FileManager::never_answers) {
            auto answer = c.file_manager == FileManager::shows ? StandInFileManager::Answer::shows
                          : c.file_manager == FileManager::refuses
                              ? StandInFileManager::Answer::refuses
                              : StandInFileManager::Answer::never;
            stand_in.emplace(address, answer, &revealed);
        }
        RecordingLauncher recorder;
        auto launcher = frelt::gtk::system_launcher(
            {.address = c.file_manager == FileManager::no_bus
                            ? "unix:path=" + (m_root / "no-bus").string()
                            : address,
             .timeout = std::chrono::milliseconds(300)});
        launcher.open_default = recorder.launcher().open_default;

        // Frames the window would draw while the reveal waits.
        int frames_while_waiting = 0;
        auto frame = [](gpointer data) -> gboolean {
            ++*static_cast<int*>(data);
            return G_SOURCE_CONTINUE;
        };
        auto frames = frelt::gtk::GSourceId::adopt(g_timeout_add(20, frame, &frames_while_waiting));
        // Only against a hang: a reveal that never answers ends the wait here.
        bool gave_up = false;
        auto give_up = frelt::gtk::GSourceId::adopt(g_timeout_add_seconds(
            30,
            [](gpointer data) -> gboolean {
                *static_cast<bool*>(data) = true;
                return G_SOURCE_CONTINUE;
            },
            &gave_up));

        std::optional<frelt::Result<void>> answer;
        const std::vector<fs::path> items{path("dir/evil.html")};
        frelt::gtk::reveal_in_folders(items, launcher,
                                      std::make_shared<frelt::gtk::FolderFallback>(),
                                      [&](frelt::Result<void> outcome) {
                                          revealed = true;
                                          answer = std::move(outcome);
                                      });
        EXPECT_FALSE(revealed) << "answered before the file manager was asked";
        while (!revealed && !gave_up) {
            g_main_context_iteration(nullptr, TRUE);
        }
        frames.reset();
        ASSERT_TRUE(answer);
        EXPECT_TRUE(*answer) << answer->error().message;
        if (stand_in) {
            EXPECT_EQ(stand_in->asked,
                      std::vector<std::vector<std::string>>{{uri("dir/evil.html")}});
            EXPECT_EQ(stand_in->asked_while_waiting, 1);
        }
        if (c.file_manager == FileManager::never_answers) {
            EXPECT_GT(frames_while_waiting, 0);
        }
        EXPECT_EQ(recorder.opened, c.folder_opened ? std::vector<std::string>{uri("dir")}
                                                   : std::vector<std::string>{});
    }
    g_test_dbus_down(test_bus.get());
}

// A session bus of the test's own at a fixed address, which it can stop and
// start again there.
class RestartableBus {
public:
    explicit RestartableBus(fs::path socket) : m_socket(std::move(socket)) { start(); }
    ~RestartableBus() { stop(); }
    RestartableBus(const RestartableBus&) = delete;
    RestartableBus& operator=(const RestartableBus&) = delete;

    std::string address() const { return "unix:path=" + m_socket.string(); }

    void start() {
        fs::remove(m_socket);
        const std::string listen = "--address=" + address();
        const char* argv[] = {"dbus-daemon",  "--session",       "--nofork", "--nopidfile",
                              listen.c_str(), "--print-address", nullptr};
        m_daemon = GObjectPtr<GSubprocess>::adopt(
            g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_STDOUT_PIPE, nullptr));
        ASSERT_TRUE(m_daemon);
        // The address is printed once the daemon takes connections; the socket
        // file alone shows up before that, and a connection made in between
        // was refused on a loaded machine.
        auto out = GObjectPtr<GDataInputStream>::adopt(
            g_data_input_stream_new(g_subprocess_get_stdout_pipe(m_daemon.get())));
        char* line = g_data_input_stream_read_line(out.get(), nullptr, nullptr, nullptr);
        ASSERT_NE(line, nullptr) << "dbus-daemon printed no address";
        g_free(line);
        ASSERT_TRUE(fs::exists(m_socket));
    }

    // Stops and resumes the daemon as SIGSTOP and SIGCONT do: the socket stays,
    // and nothing answers on it meanwhile.
    void pause(bool paused) {
        g_subprocess_send_signal(m_daemon.get(), paused ? SIGSTOP : SIGCONT);
    }

    void stop() {
        if (m_daemon) {
            pause(false);
            g_subprocess_force_exit(m_daemon.get());
            g_subprocess_wait(m_daemon.get(), nullptr, nullptr);
            m_daemon.reset();
        }
    }

private:
    fs::path m_socket;
    GObjectPtr<GSubprocess> m_daemon;
};

// Runs the loop until `done` holds; false when it never did.
bool iterate_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    return done();
}

// The session bus going away (stopped, restarted, or dropping the shell's
// connection for a message too large) does not end the program, as GLib's
// shared connection would by raising SIGTERM; and the next reveal reaches
// the file manager on the bus that is there now.
TEST_F(RevealTest, ABusThatWentAwayEndsNothingAndIsReachedAgain) {
    RestartableBus bus(m_root / "bus");
    g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), TRUE);
    auto launcher =
        frelt::gtk::system_launcher({.address = {}, .timeout = std::chrono::milliseconds(2000)});
    RecordingLauncher recorder;
    launcher.open_default = recorder.launcher().open_default;
    const std::vector<fs::path> items{path("dir/evil.html")};

    bool revealed = false;
    std::optional<frelt::Result<void>> answer;
    auto fallback = std::make_shared<frelt::gtk::FolderFallback>();
    auto reveal = [&] {
        answer.reset();
        frelt::gtk::reveal_in_folders(items, launcher, fallback, [&](frelt::Result<void> outcome) {
            answer = std::move(outcome);
        });
    };
    {
        // The bus goes while the call waits for the file manager's answer.
        StandInFileManager before(bus.address(), StandInFileManager::Answer::never, &revealed);
        reveal();
        ASSERT_TRUE(iterate_until([&] { return before.asked.size() == 1; }));
        bus.stop();
        EXPECT_TRUE(iterate_until([&] { return answer.has_value(); }));
        EXPECT_TRUE(iterate_until([&] { return before.bus_closed(); }));
    }
    EXPECT_EQ(recorder.opened, std::vector<std::string>{uri("dir")});
    bus.start();
    StandInFileManager after(bus.address(), StandInFileManager::Answer::shows, &revealed);
    reveal();
    EXPECT_TRUE(iterate_until([&] { return answer.has_value(); }));
    EXPECT_EQ(after.asked.size(), 1U);
    EXPECT_EQ(recorder.opened.size(), 1U) << "fell back to opening the folder again";
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// A session bus that has stopped answering (SIGSTOP) holds up neither the
// reveal nor the opening of the folder: GIO would wait for the bus before it
// starts the handler; the launcher's wait ends with its deadline.
TEST_F(RevealTest, AStoppedBusHoldsUpNothing) {
    RestartableBus bus(m_root / "bus");
    // The desktop's folder handler only writes down what it is given.
    const auto handler = m_root / "folders.sh";
    const auto opened = m_root / "opened.txt";
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(handler, fs::perms::owner_all);
    fs::create_directories(m_root / "data" / "applications");
    fs::create_directories(m_root / "config");
    std::ofstream(m_root / "data" / "applications" / "recording-folders.desktop")
        << "[Desktop Entry]\nType=Application\nName=Folders\nExec=" << handler.string()
        << " %u\nMimeType=inode/directory;\n";
    std::ofstream(m_root / "config" / "mimeapps.list")
        << "[Default Applications]\ninode/directory=recording-folders.desktop\n";
    g_setenv("XDG_DATA_HOME", (m_root / "data").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), TRUE);
    g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), TRUE);
    bus.pause(true);

    auto launcher =
        frelt::gtk::system_launcher({.address = {}, .timeout = std::chrono::milliseconds(300)});
    std::optional<frelt::Result<void>> answer;
    const auto started = std::chrono::steady_clock::now();
    const std::vector<fs::path> items{path("dir/evil.html")};
    frelt::gtk::reveal_in_folders(
        items, launcher, std::make_shared<frelt::gtk::FolderFallback>(),
        [&](frelt::Result<void> outcome) { answer = std::move(outcome); });
    const bool answered = iterate_until(
        [&] { return answer.has_value() && fs::exists(opened) && fs::file_size(opened) > 0; });
    const auto waited = std::chrono::steady_clock::now() - started;
    bus.pause(false);
    ASSERT_TRUE(answered) << "the reveal or the folder handler waited for the bus";
    EXPECT_TRUE(*answer);
    EXPECT_LT(waited, std::chrono::seconds(10));
    std::ifstream written(opened);
    std::string line;
    std::getline(written, line);
    EXPECT_EQ(line, path("dir"));
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
