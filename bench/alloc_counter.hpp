#pragma once
// Counts the heap allocations made while a scope is open (the benchmark executable replaces
// the global operator new for it).
#include <cstddef>

namespace qf::bench {

struct AllocCount {
  std::size_t calls = 0;
  std::size_t bytes = 0;
  std::size_t largest = 0;
};

// Counts until the object goes; counts() tells what was allocated so far.
class CountAllocations {
 public:
  CountAllocations();
  ~CountAllocations();
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
  AllocCount counts() const;
};

}  // namespace qf::bench
