// One owner template for every handle kind: references are taken and given
// back exactly once, whatever way the owner ends, and a kind whose "holds
// nothing" value is not zero (a Win32 file handle's -1) is never released.
#include "frelt/core/handle.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A reference-counted object of the test's own.
struct Counted {
    int refs = 1;
};
Counted* add_ref(Counted* object) {
    ++object->refs;
    return object;
}
void unref(Counted* object) {
    --object->refs;
}
using CountedRef = frelt::Handle<frelt::RefTraits<Counted, add_ref, unref>>;

// An id kind without counting, whose empty value is -1; releases are recorded.
std::vector<int>& released_ids() {
    static std::vector<int> ids;
    return ids;
}
struct DescriptorTraits {
    using Value = int;
    static int invalid() { return -1; }
    static void release(int id) { released_ids().push_back(id); }
};
using Descriptor = frelt::Handle<DescriptorTraits>;

// An API that writes a new reference into an out-parameter.
void create_into(Counted** slot, Counted* object) {
    *slot = object;
}

TEST(Handle, AdoptTakesNoReferenceAndRetainTakesOne) {
    Counted object;
    {
        auto adopted = CountedRef::adopt(&object);
        EXPECT_EQ(object.refs, 1);
        auto retained = CountedRef::retain(&object);
        EXPECT_EQ(object.refs, 2);
        EXPECT_EQ(retained.get(), &object);
    }
    EXPECT_EQ(object.refs, 0) << "each owner gives back exactly one reference";
    EXPECT_FALSE(CountedRef::retain(nullptr)) << "retaining nothing holds nothing";
}

TEST(Handle, MovesHandOverWithoutReleasing) {
    Counted first;
    Counted second;
    auto owner = CountedRef::adopt(&first);
    auto other = std::move(owner);
    EXPECT_FALSE(owner);
    EXPECT_EQ(first.refs, 1);

    auto target = CountedRef::adopt(&second);
    target = std::move(other);
    EXPECT_EQ(second.refs, 0) << "the overwritten reference is released";
    EXPECT_EQ(first.refs, 1);
    // Through a reference, as generic code (a swap of an element with itself)
    // reaches it; written directly, the compiler rightly warns.
    CountedRef& same = target;
    target = std::move(same);
    EXPECT_EQ(first.refs, 1) << "self-move keeps the reference";
    target.reset();
    EXPECT_EQ(first.refs, 0);
    target.reset();
    EXPECT_EQ(first.refs, 0) << "a second reset releases nothing";
}

TEST(Handle, OutReleasesTheOldValueBeforeTheApiWritesANewOne) {
    Counted old_object;
    Counted new_object;
    auto owner = CountedRef::adopt(&old_object);
    create_into(owner.out(), &new_object);
    EXPECT_EQ(old_object.refs, 0);
    EXPECT_EQ(owner.get(), &new_object);
    EXPECT_EQ(owner.detach(), &new_object);
    EXPECT_FALSE(owner);
    EXPECT_EQ(new_object.refs, 1) << "a detached value is not released";
}

TEST(Handle, AnIdKindWithItsOwnEmptyValue) {
    released_ids().clear();
    {
        Descriptor empty;
        EXPECT_FALSE(empty);
        EXPECT_EQ(empty.get(), -1);
        auto zero = Descriptor::adopt(0);
        EXPECT_TRUE(zero) << "0 is a valid id when the empty value is -1";
        auto moved = std::move(zero);
        EXPECT_EQ(zero.get(), -1);
        *empty.out() = 7;
    }
    EXPECT_EQ(released_ids(), (std::vector<int>{0, 7})) << "owners end in reverse order";
}

}  // namespace
