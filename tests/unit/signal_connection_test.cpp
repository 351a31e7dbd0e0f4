// A signal connection lets go of its handler once, whether the instance still
// has it or dropped it itself when it was disposed (a widget destroyed with
// its window while a reference keeps it): GLib warns about a handler
// disconnected twice, and nothing of that may reach standard error.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frelt/gtk/glib_handles.hpp"

namespace {

using frelt::gtk::connect_signal;
using frelt::gtk::GObjectPtr;

// Every warning and critical GLib logs in this process, instead of printing it.
std::vector<std::string>& logged() {
    static std::vector<std::string> messages;
    return messages;
}

GLogWriterOutput record(GLogLevelFlags level, const GLogField* fields, gsize count,
                        gpointer /*data*/) {
    if ((level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0) {
        for (gsize i = 0; i < count; ++i) {
            if (std::string(fields[i].key) == "MESSAGE") {
                logged().emplace_back(static_cast<const char*>(fields[i].value));
            }
        }
    }
    return G_LOG_WRITER_HANDLED;
}

void count_call(GCancellable* /*cancellable*/, gpointer calls) {
    ++*static_cast<int*>(calls);
}

class SignalConnectionTest : public testing::Test {
protected:
    static void SetUpTestSuite() { g_log_set_writer_func(&record, nullptr, nullptr); }
    void SetUp() override { logged().clear(); }
};

TEST_F(SignalConnectionTest, ReleaseDisconnectsTheHandlerOfALiveInstance) {
    auto cancellable = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    int calls = 0;
    auto connection =
        connect_signal(cancellable.get(), "cancelled", G_CALLBACK(&count_call), &calls);
    ASSERT_TRUE(connection);
    connection.reset();
    g_cancellable_cancel(cancellable.get());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(logged(), std::vector<std::string>{});
}

TEST_F(SignalConnectionTest, ReleaseAfterTheInstanceWasDisposedWarnsNothing) {
    auto cancellable = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    int calls = 0;
    auto first = connect_signal(cancellable.get(), "cancelled", G_CALLBACK(&count_call), &calls);
    auto second = connect_signal(cancellable.get(), "cancelled", G_CALLBACK(&count_call), &calls);
    // What destroying a widget does to it: its handlers go, the object stays.
    g_object_run_dispose(G_OBJECT(cancellable.get()));
    first.reset();
    second.reset();
    g_cancellable_cancel(cancellable.get());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(logged(), std::vector<std::string>{});
}

}  // namespace
