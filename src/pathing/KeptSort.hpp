#pragma once
// A stable sort for the battle's search lists that takes no heap block once warm: std::stable_sort
// asks for a fresh buffer at every call, this one merges through a buffer kept for each record
// type, grown only past the largest list sorted so far. Ties keep their order, so
// the result is the one std::stable_sort gives.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace qf {

// The room a kept buffer is made with: a battle's whole crowd.
inline constexpr std::size_t kKeptSortRoom = 1024;

// Made with the program, so a battle's first sort of a type makes none (one thread).
template <class T>
inline std::vector<T> keptSortRoom = [] {
  std::vector<T> v;
  v.reserve(kKeptSortRoom);
  return v;
}();

template <class T>
std::vector<T>& keptSortBuffer() {
  return keptSortRoom<T>;
}

template <class T, class Less>
void keptStableSort(std::vector<T>& list, Less less) {
  const std::size_t n = list.size();
  if (n < 2) return;
  // Short runs in place, then merges of runs twice as long each pass.
  constexpr std::size_t kRun = 8;
  for (std::size_t lo = 0; lo < n; lo += kRun) {
    const auto begin = list.begin() + static_cast<std::ptrdiff_t>(lo);
    const auto end = list.begin() + static_cast<std::ptrdiff_t>(std::min(n, lo + kRun));
    for (auto next = begin + 1; next < end; ++next)
      std::rotate(std::upper_bound(begin, next, *next, less), next, next + 1);
  }
  if (n <= kRun) return;
  std::vector<T>& buffer = keptSortBuffer<T>();
  buffer.resize(n);
  T* from = list.data();
  T* to = buffer.data();
  for (std::size_t width = kRun; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::merge(std::make_move_iterator(from + lo), std::make_move_iterator(from + mid),
                 std::make_move_iterator(from + mid), std::make_move_iterator(from + hi), to + lo, less);
    }
    std::swap(from, to);
  }
  if (from != list.data()) std::move(from, from + n, list.data());
  buffer.clear();  // nothing the list held outlives the sort here
}

}  // namespace qf
