/*
 * Checks that a SlotHandle leads to its object only while that object lives and has not released
 * its slot. The handle comes from the SlotOwner inside the object, and afterwards reads as null,
 * even once another object has taken the slot.
 */
#include "platform/core/slot_handle.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace qf {
namespace {

struct Thing {
  int n = 0;
  // Given the address of the enclosing object, which is what get() returns.
  SlotOwner<Thing> slot{this};
};

TEST(SlotHandleTest, ReadsTheObjectUntilItIsReleasedOrGone) {
  auto a = std::make_unique<Thing>();
  a->n = 1;
  const SlotHandle<Thing> ha = a->slot.handle();
  ASSERT_EQ(ha.get(), a.get());
  EXPECT_EQ(SlotHandle<Thing>().get(), nullptr);

  a->slot.release();
  EXPECT_EQ(ha.get(), nullptr) << "released: none, though the object stays";

  auto b = std::make_unique<Thing>();
  const SlotHandle<Thing> hb = b->slot.handle();
  // Freed before c is made, so that c can take the same slot and hb is tested against a new
  // occupant.
  b.reset();
  auto c = std::make_unique<Thing>();  // takes the freed slot again
  EXPECT_EQ(hb.get(), nullptr) << "a slot taken again is not the old object's";
  EXPECT_EQ(c->slot.handle().get(), c.get());
}

TEST(SlotHandleTest, ACallbackHoldingOneFitsInPlace) {
  // Two plain numbers: std::function keeps such a callable without an allocation.
  auto callback = [h = SlotHandle<Thing>(), id = std::uint64_t{7}] { return h.get() == nullptr && id == 7; };
  static_assert(std::is_trivially_copyable_v<decltype(callback)>);
  // 16 bytes is the room libstdc++'s std::function has for a callable in place, and it also wants
  // the callable trivially copyable. A larger handle would cost an allocation per callback.
  static_assert(sizeof(callback) <= 16);
  EXPECT_TRUE(std::function<bool()>(callback)());
}

}  // namespace
}  // namespace qf
