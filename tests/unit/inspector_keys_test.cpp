// The keys that open the web inspector on GTK, whatever lock keys are on.
#include <gtest/gtest.h>

#include "frelt/gtk/inspector_keys.hpp"

namespace {

using frelt::gtk::InspectorKeys;

TEST(InspectorKeys, KeyTable) {
    const auto ctrl_shift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    const auto none = static_cast<GdkModifierType>(0);
    struct Case {
        guint keyval;
        GdkModifierType state;
        bool opens;
    };
    const Case cases[] = {
        {GDK_KEY_I, ctrl_shift, true},  // Shift makes the key an upper-case I
        {GDK_KEY_i, ctrl_shift, true},
        // Num Lock and Caps Lock held change nothing.
        {GDK_KEY_I, static_cast<GdkModifierType>(ctrl_shift | GDK_MOD2_MASK | GDK_LOCK_MASK),
         true},
        {GDK_KEY_F12, none, true},
        {GDK_KEY_F12, GDK_MOD2_MASK, true},
        {GDK_KEY_i, GDK_CONTROL_MASK, false},
        {GDK_KEY_I, GDK_SHIFT_MASK, false},
        {GDK_KEY_I, static_cast<GdkModifierType>(ctrl_shift | GDK_MOD1_MASK), false},
        {GDK_KEY_j, ctrl_shift, false},
        {GDK_KEY_F12, GDK_SHIFT_MASK, false},
        {GDK_KEY_F12, GDK_CONTROL_MASK, false},
        {GDK_KEY_F11, none, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InspectorKeys::opens_inspector(c.keyval, c.state), c.opens)
            << gdk_keyval_name(c.keyval) << " state " << c.state;
    }
}

}  // namespace
