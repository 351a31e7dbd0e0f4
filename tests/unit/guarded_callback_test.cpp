// Callbacks GLib calls from its C frames: an exception stops at the guard
// instead of unwinding through them, and what GLib reads back is well formed.
#include "frelt/gtk/guarded_callback.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using frelt::gtk::guarded;
using frelt::gtk::guarded_property;

int g_calls = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): test probe

gboolean keep_source(gpointer data) {
    ++g_calls;
    if (data != nullptr) {
        throw std::runtime_error("thrown from a source");
    }
    return G_SOURCE_CONTINUE;
}

void chosen(gpointer data, int key) {
    ++g_calls;
    if (data != nullptr) {
        throw std::bad_alloc();
    }
    EXPECT_EQ(key, 7);
}

GVariant* property(GDBusConnection*, const char*, const char*, const char*, const char* name,
                   GError**, gpointer data) {
    if (data != nullptr) {
        throw std::runtime_error("thrown from a getter");
    }
    return g_variant_new_string(name);
}

TEST(GuardedCallback, PassesArgumentsAndResultsThroughAndStopsExceptions) {
    int flag = 0;
    g_calls = 0;
    EXPECT_EQ(guarded<&keep_source>(nullptr), G_SOURCE_CONTINUE);
    // A source that throws is removed rather than run again.
    EXPECT_EQ(guarded<&keep_source>(&flag), G_SOURCE_REMOVE);
    guarded<&chosen>(nullptr, 7);
    guarded<&chosen>(&flag, 7);
    EXPECT_EQ(g_calls, 4);
}

TEST(GuardedCallback, PropertyGetterThatThrowsAnswersWithAnError) {
    GError* error = nullptr;
    GVariant* value = guarded_property<&property>(nullptr, ":1.1", "/Item", "org.example", "Title",
                                                  &error, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(g_variant_get_string(value, nullptr), "Title");
    g_variant_unref(g_variant_ref_sink(value));
    EXPECT_EQ(error, nullptr);

    int flag = 0;
    value = guarded_property<&property>(nullptr, ":1.1", "/Item", "org.example", "Title", &error,
                                        &flag);
    EXPECT_EQ(value, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_FAILED));
    EXPECT_STREQ(error->message, "the property `Title` failed");
    g_error_free(error);
}

}  // namespace
