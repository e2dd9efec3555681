#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/kept_blocks.hpp"

namespace kept = qf::kept;

namespace {

// The store is the process's own: each test starts from at least `n` free rooms and
// measures against what it found.
std::size_t atLeast(std::size_t n) {
  kept::keepRooms(std::max(n, kept::freeRooms()));
  return kept::freeRooms();
}

std::ptrdiff_t apart(const void* a, const void* b) {
  return static_cast<const char*>(a) - static_cast<const char*>(b);
}

}  // namespace

TEST(KeptBlocksTest, OutsideADrawingBlocksComeFromTheHeap) {
  const std::size_t free = atLeast(2);
  void* p = kept::allocate(64);
  EXPECT_FALSE(kept::owns(p));
  EXPECT_EQ(kept::freeRooms(), free);
  kept::deallocate(p);
  EXPECT_FALSE(kept::drawing());
}

TEST(KeptBlocksTest, ADrawingsBlocksShareOneRoomThatIsFreeAgainOnceAllAreGone) {
  const std::size_t free = atLeast(2);
  void *a = nullptr, *b = nullptr, *c = nullptr;
  {
    const kept::Drawing drawing;
    a = kept::allocate(100);
    {
      const kept::Drawing nested;  // the outermost drawing decides
      b = kept::allocate(200);
    }
    EXPECT_TRUE(kept::drawing());
    c = kept::allocate(1);
  }
  EXPECT_FALSE(kept::drawing());
  for (void* p : {a, b, c}) EXPECT_TRUE(kept::owns(p));
  EXPECT_LT(std::abs(apart(b, a)), static_cast<std::ptrdiff_t>(kept::kRoomBytes));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % alignof(std::max_align_t), 0u);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(kept::freeRooms(), free - 1);
  kept::deallocate(a);
  kept::deallocate(c);
  EXPECT_EQ(kept::freeRooms(), free - 1) << "a block still lives in the room";
  kept::deallocate(b);
  EXPECT_EQ(kept::freeRooms(), free);
}

TEST(KeptBlocksTest, OnceTheFreeRoomsRunOutBlocksComeFromTheHeapAndAllGoBackWhereTheyCameFrom) {
  const std::size_t free = atLeast(3);
  std::vector<void*> blocks;
  {
    const kept::Drawing drawing;
    for (std::size_t i = 0; i <= free; ++i) blocks.push_back(kept::allocate(kept::kRoomBytes));  // one room each
    blocks.push_back(kept::allocate(kept::kRoomBytes + 1));  // never fits a room
  }
  for (std::size_t i = 0; i < free; ++i) EXPECT_TRUE(kept::owns(blocks[i])) << i;
  EXPECT_FALSE(kept::owns(blocks[free]));
  EXPECT_FALSE(kept::owns(blocks[free + 1]));
  EXPECT_EQ(kept::freeRooms(), 0u);
  for (void* p : blocks) kept::deallocate(p);
  EXPECT_EQ(kept::freeRooms(), free);
}

TEST(KeptBlocksTest, TheAllocatorServesSharedObjectsAndContainersFromTheRoomsWhileDrawing) {
  atLeast(2);
  std::shared_ptr<std::vector<int>> made;
  std::vector<int, kept::Allocator<int>> room;
  {
    const kept::Drawing drawing;
    made = std::allocate_shared<std::vector<int>>(kept::Allocator<std::vector<int>>{}, 3, 7);
    room.reserve(8);
  }
  EXPECT_TRUE(kept::owns(made.get()));
  EXPECT_TRUE(kept::owns(room.data()));
  room.resize(100);  // grown outside the drawing: from the heap, the room's block handed back
  EXPECT_FALSE(kept::owns(room.data()));
  EXPECT_EQ(*made, std::vector<int>(3, 7));
}

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>

// Under the sanitizer a kept room's bytes are out of bounds while no block holds them: past a
// block's end, and the whole room once its last block has gone.
TEST(KeptBlocksTest, UnderTheSanitizerARoomsUnheldBytesArePoisoned) {
  atLeast(2);
  char* p = nullptr;
  {
    const kept::Drawing drawing;
    p = static_cast<char*>(kept::allocate(32));
  }
  ASSERT_TRUE(kept::owns(p));
  EXPECT_FALSE(__asan_address_is_poisoned(p));
  EXPECT_FALSE(__asan_address_is_poisoned(p + 31));
  EXPECT_TRUE(__asan_address_is_poisoned(p + 32)) << "the room past the block";
  kept::deallocate(p);
  EXPECT_TRUE(__asan_address_is_poisoned(p)) << "the block after its room came free";
}
#endif
