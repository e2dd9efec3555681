#include "platform/core/kept_blocks.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include <sanitizer/asan_interface.h>

namespace qf::kept {
namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kMaxSlabs = 64;

struct Slab {
  char* begin = nullptr;
  char* end = nullptr;
  std::size_t firstRoom = 0;
};

struct Room {
  char* begin = nullptr;
  std::size_t used = 0;
  std::size_t live = 0;
  bool current = false;
};

// One store for the process, never destroyed (blocks may be freed at any time, the last
// ones during exit). Rooms are taken and freed only on the thread that drew them; the slab
// table is read by every thread's deallocate, so it only ever grows, behind an atomic count.
struct Store {
  std::array<Slab, kMaxSlabs> slabs{};
  std::atomic<std::size_t> slabCount{0};
  std::vector<Room> rooms;
  std::vector<std::size_t> free;  // reserved for every room, so freeing never allocates
  std::size_t current = SIZE_MAX;
};

Store& store() {
  static Store* s = new Store;  // NOLINT: outlives every block
  return *s;
}

thread_local int t_drawing = 0;

// Under AddressSanitizer a room's bytes are poisoned while nothing lives in them, so a block
// used after its room came free is caught as a heap block would be (no-ops elsewhere).
void poisonRoom(char* begin) { ASAN_POISON_MEMORY_REGION(begin, kRoomBytes); }

Room* roomOf(Store& s, const void* p) {
  const char* c = static_cast<const char*>(p);
  const std::size_t n = s.slabCount.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < n; ++i) {
    const Slab& slab = s.slabs[i];
    if (c >= slab.begin && c < slab.end)
      return &s.rooms[slab.firstRoom + static_cast<std::size_t>(c - slab.begin) / kRoomBytes];
  }
  return nullptr;
}

void closeCurrent(Store& s) {
  if (s.current == SIZE_MAX) return;
  Room& r = s.rooms[s.current];
  r.current = false;
  if (r.live == 0) {
    r.used = 0;
    poisonRoom(r.begin);
    s.free.push_back(s.current);
  }
  s.current = SIZE_MAX;
}

}  // namespace

void* allocate(std::size_t bytes) {
  if (t_drawing == 0 || bytes > kRoomBytes) return ::operator new(bytes == 0 ? 1 : bytes);
  Store& s = store();
  const std::size_t size = bytes == 0 ? kAlign : (bytes + kAlign - 1) / kAlign * kAlign;
  if (s.current == SIZE_MAX || s.rooms[s.current].used + size > kRoomBytes) {
    closeCurrent(s);
    if (s.free.empty()) return ::operator new(bytes == 0 ? 1 : bytes);
    s.current = s.free.back();
    s.free.pop_back();
    s.rooms[s.current].current = true;
  }
  Room& r = s.rooms[s.current];
  void* p = r.begin + r.used;
  r.used += size;
  ++r.live;
  ASAN_UNPOISON_MEMORY_REGION(p, size);
  return p;
}

void deallocate(void* p) noexcept {
  if (!p) return;
  Store& s = store();
  Room* r = roomOf(s, p);
  if (!r) {
    ::operator delete(p);
    return;
  }
  if (--r->live == 0 && !r->current) {
    r->used = 0;
    poisonRoom(r->begin);
    s.free.push_back(static_cast<std::size_t>(r - s.rooms.data()));
  }
}

void keepRooms(std::size_t rooms) {
  Store& s = store();
  if (s.free.size() >= rooms) return;
  const std::size_t n = s.slabCount.load(std::memory_order_relaxed);
  if (n == kMaxSlabs) return;
  const std::size_t more = rooms - s.free.size();
  char* begin = static_cast<char*>(::operator new(more * kRoomBytes));
  ASAN_POISON_MEMORY_REGION(begin, more * kRoomBytes);
  const std::size_t first = s.rooms.size();
  s.rooms.reserve(first + more);
  s.free.reserve(first + more);
  for (std::size_t i = 0; i < more; ++i) {
    s.rooms.push_back(Room{begin + i * kRoomBytes});
    s.free.push_back(first + more - 1 - i);  // the lowest room first
  }
  s.slabs[n] = Slab{begin, begin + more * kRoomBytes, first};
  s.slabCount.store(n + 1, std::memory_order_release);
}

std::size_t freeRooms() { return store().free.size(); }

bool owns(const void* p) { return p && roomOf(store(), p) != nullptr; }

bool drawing() { return t_drawing > 0; }

Drawing::Drawing() { ++t_drawing; }

Drawing::~Drawing() {
  if (--t_drawing == 0) closeCurrent(store());
}

}  // namespace qf::kept
