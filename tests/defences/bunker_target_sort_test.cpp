// The bunker's target orders: by distance or health, either way, ties kept in finding order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "buildings/Bunker.hpp"

namespace qf {
namespace {

// Records told apart by their x, in finding order.
TargetsInRange foundRecords() {
  const double rows[][2] = {{5, 10}, {3, 10}, {5, 20}, {3, 20}, {5, 10}, {4, 15}};
  TargetsInRange found;
  for (int i = 0; i < 6; ++i) {
    TargetInRange r;
    r.dist = rows[i][0];
    r.hp = rows[i][1];
    r.pos = {static_cast<double>(i), 0};
    found.push_back(r);
  }
  return found;
}

std::vector<int> orderOf(const TargetsInRange& found) {
  std::vector<int> order;
  for (const TargetInRange& r : found) order.push_back(static_cast<int>(r.pos.x));
  return order;
}

TEST(BunkerTargetSort, EachPriorityOrdersAndKeepsTiesInFindingOrder) {
  struct Case {
    int priority;
    std::vector<int> order;
  };
  const Case cases[] = {{1, {1, 3, 5, 0, 2, 4}},  // nearest first
                        {2, {0, 2, 4, 5, 1, 3}},  // farthest first
                        {3, {2, 3, 5, 0, 1, 4}},  // healthiest first
                        {4, {0, 1, 4, 5, 2, 3}}};  // weakest first
  for (const Case& c : cases) {
    SCOPED_TRACE(c.priority);
    for (int round = 0; round < 2; ++round) {  // the kept room of one search does not leak into the next
      TargetsInRange found = foundRecords();
      Bunker::sortByPriority(found, c.priority);
      EXPECT_EQ(orderOf(found), c.order);
    }
  }
  TargetsInRange one(1), none;
  Bunker::sortByPriority(one, 1);
  Bunker::sortByPriority(none, 2);
  EXPECT_EQ(one.size(), 1u);
  EXPECT_TRUE(none.empty());
  TargetsInRange found = foundRecords();
  EXPECT_THROW(Bunker::sortByPriority(found, 5), std::invalid_argument);
}

}  // namespace
}  // namespace qf
