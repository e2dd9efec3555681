#include "pathing/KeptSort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qf {
namespace {

struct Record {
  int distance = 0;
  int order = 0;  // where it stood before the sort
};

// The kept sort orders as std::stable_sort does, ties in their order, for short lists, lists
// of whole runs and past the buffer's first room; a second sort of the same type reuses it.
TEST(KeptStableSort, OrdersAsTheStandardStableSortDoes) {
  std::uint32_t seed = 43;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (std::size_t n : {0u, 1u, 2u, 7u, 8u, 9u, 16u, 17u, 100u, 1024u, 1500u}) {
    for (int spread : {1, 3, 1000}) {
      std::vector<Record> list;
      for (std::size_t i = 0; i < n; ++i) list.push_back({static_cast<int>(next() % spread), static_cast<int>(i)});
      std::vector<Record> expected = list;
      const auto nearer = [](const Record& a, const Record& b) { return a.distance < b.distance; };
      std::stable_sort(expected.begin(), expected.end(), nearer);
      keptStableSort(list, nearer);
      ASSERT_EQ(list.size(), expected.size());
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(list[i].distance, expected[i].distance) << n << " " << spread << " " << i;
        ASSERT_EQ(list[i].order, expected[i].order) << n << " " << spread << " " << i;
      }
    }
  }
  EXPECT_TRUE(keptSortBuffer<Record>().empty()) << "the buffer holds nothing past a sort";
}

}  // namespace
}  // namespace qf
