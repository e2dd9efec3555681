#pragma once
// Heap room set aside ahead of a burst of object making in the middle of a busy loop (the
// defenders a bunker lets out mid-battle), so the burst takes nothing from the heap then.
//
// While a kept::Drawing is open on this thread, kept::allocate serves blocks out of rooms
// made beforehand by kept::keepRooms; otherwise, or once the free rooms run out, it takes
// them from the heap as usual. kept::deallocate sends every block back where it came from:
// a room is free again once every block in it has gone. Rooms are made once and never given
// back, so a later burst reuses them.
#include <cstddef>
#include <new>
#include <type_traits>

namespace qf::kept {

// Bytes in one room; a block larger than that always comes from the heap.
inline constexpr std::size_t kRoomBytes = 16 * 1024;

void* allocate(std::size_t bytes);
// Any block from allocate (kept or not); nothing for nullptr.
void deallocate(void* p) noexcept;
// Makes rooms until at least `rooms` are free.
void keepRooms(std::size_t rooms);
std::size_t freeRooms();
// Whether the block lies in a kept room (not taken from the heap).
bool owns(const void* p);
// Whether a Drawing is open on this thread.
bool drawing();

// Opens a drawing for its lifetime; drawings nest (the outermost one decides).
class Drawing {
 public:
  Drawing();
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
};

// For std::allocate_shared and containers: kept blocks while drawing, the heap otherwise.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}  // NOLINT: rebinding
  T* allocate(std::size_t n) {
    if constexpr (alignof(T) > alignof(std::max_align_t))
      return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    else
      return static_cast<T*>(kept::allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t) noexcept {
    if constexpr (alignof(T) > alignof(std::max_align_t))
      ::operator delete(p, std::align_val_t(alignof(T)));
    else
      kept::deallocate(p);
  }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

// Class-level operator new and delete drawing on the rooms (for objects held by unique_ptr
// or made with new).
#define QF_KEPT_BLOCKS_NEW                                                                   \
 public:                                                                                      \
  static void* operator new(std::size_t n) { return ::qf::kept::allocate(n); }               \
  static void operator delete(void* p) noexcept { ::qf::kept::deallocate(p); }               \
                                                                                              \
 private:

}  // namespace qf::kept
