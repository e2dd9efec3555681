#pragma once
// Lists for short passes (a walk over a snapshot, the path of one answer, an event's way
// through the tree) whose room is kept from pass to pass, so a warm pass allocates nothing.
// Each nesting level has its own list, so a pass inside a pass and a recursive walk never
// share one. The list is emptied when the pass ends: nothing it held outlives the pass.
#include <cstddef>
#include <deque>
#include <vector>

namespace qf {

template <class T>
class Scratch {
 public:
  Scratch() : list_(level(depth()++)) {}
  ~Scratch() {
    list_.clear();
    --depth();
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::vector<T>& operator*() { return list_; }
  std::vector<T>* operator->() { return &list_; }

 private:
  // A deque: a deeper level joining never moves the lists of the levels under way.
  static std::vector<T>& level(std::size_t d) {
    thread_local std::deque<std::vector<T>> levels;
    while (levels.size() <= d) levels.emplace_back();
    return levels[d];
  }
  static std::size_t& depth() {
    thread_local std::size_t d = 0;
    return d;
  }
  std::vector<T>& list_;
};

}  // namespace qf
