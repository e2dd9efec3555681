#pragma once
// A way to reach an object from a call made later (a picture's arrival, say) in two plain
// numbers: a callback holding one fits std::function's own room, so making it allocates
// nothing, and it reads as none once the object is gone.
//
// The object owns a SlotOwner for its life; handles name the owner's slot and the slot's
// generation, which rises when the owner goes, so a slot taken again is never mistaken for it.
#include <cstdint>
#include <mutex>
#include <vector>

namespace qf {

template <class T>
class SlotHandle;

template <class T>
class SlotOwner {
 public:
  explicit SlotOwner(T* object) {
    Table& t = table();
    std::lock_guard lock(t.mu);
    if (t.free.empty()) {
      slot_ = static_cast<std::uint32_t>(t.slots.size());
      t.slots.push_back({object, 1});
    } else {
      slot_ = t.free.back();
      t.free.pop_back();
      t.slots[slot_].object = object;
    }
    generation_ = t.slots[slot_].generation;
  }
  ~SlotOwner() {
    Table& t = table();
    std::lock_guard lock(t.mu);
    t.slots[slot_].object = nullptr;
    ++t.slots[slot_].generation;
    t.free.push_back(slot_);
  }
  // Handles read none from now on, though the object stays.
  void release() {
    Table& t = table();
    std::lock_guard lock(t.mu);
    t.slots[slot_].object = nullptr;
  }
  SlotOwner(const SlotOwner&) = delete;
  SlotOwner& operator=(const SlotOwner&) = delete;

  SlotHandle<T> handle() const { return SlotHandle<T>(slot_, generation_); }

 private:
  friend class SlotHandle<T>;
  struct Slot {
    T* object;
    std::uint32_t generation;
  };
  struct Table {
    std::mutex mu;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
  };
  static Table& table() {
    static Table t;
    return t;
  }
  std::uint32_t slot_ = 0, generation_ = 0;
};

template <class T>
class SlotHandle {
 public:
  SlotHandle() = default;
  // The object, or null once its owner has gone (or for an empty handle).
  T* get() const {
    if (generation_ == 0) return nullptr;
    auto& t = SlotOwner<T>::table();
    std::lock_guard lock(t.mu);
    if (slot_ >= t.slots.size() || t.slots[slot_].generation != generation_) return nullptr;
    return t.slots[slot_].object;
  }

 private:
  friend class SlotOwner<T>;
  SlotHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
  std::uint32_t slot_ = 0, generation_ = 0;
};

}  // namespace qf
