#pragma once
// One flood of the path grid: the walking cost from a target area out to every node,
// grown in waves. A wave expands every frontier node of the smallest depth, in the order
// the nodes were found; a node keeps the depth it was first found with. The frontier is a
// ring of depth buckets (each a list in finding order), so a wave finds its nodes without
// a search and allocates nothing.
#include <cstdint>
#include <vector>

namespace qf::pathing {

constexpr int kGridWidth = 164;
constexpr int kGridHeight = 132;
constexpr int kNodes = kGridWidth * kGridHeight;

// Dense node index and the key the callers see (x * 1000 + y).
constexpr int nodeIndex(int x, int y) { return x * kGridHeight + y; }
constexpr int nodeKeyOf(int x, int y) { return x * 1000 + y; }
constexpr bool onGrid(int x, int y) { return x >= 0 && x < kGridWidth && y >= 0 && y < kGridHeight; }

// The grid a flood reads: a cost per node and whether a wall is registered on it.
struct CostGrid {
  const std::int32_t* cost = nullptr;
  const std::uint8_t* wall = nullptr;
  int maxStep = 0;  // the dearest single step, diagonal included
};

// Step cost onto a node: walls count 20 when the flood ignores them, a diagonal step
// costs half as much again, whole part kept (10 -> 15, 3 -> 4, 230 -> 345).
inline int stepCost(const CostGrid& grid, int index, bool ignoreWalls, bool diagonal) {
  int c = ignoreWalls && grid.wall[index] ? 20 : grid.cost[index];
  return diagonal ? c + c / 2 : c;
}

class Flood {
 public:
  Flood();
  // Starts over for a new target: every node unreached, the seeds at depth 0.
  void reset(const CostGrid& grid, bool ignoreWalls);
  void seed(int x, int y);
  // Makes room for steps up to maxStep (costs raised after the flood began).
  void widen(int maxStep);
  // One wave; false when the frontier was empty and nothing happened.
  bool wave();

  // -1 while the node has not been reached.
  int depth(int index) const { return depth_[index]; }
  bool reached(int index) const { return depth_[index] >= 0; }
  bool frontierEmpty() const { return frontierSize_ == 0; }
  int frontierSize() const { return frontierSize_; }
  int reachedCount() const { return reached_; }
  // Frontier nodes expanded since the reset: the unit the path finder's work is budgeted in.
  std::int64_t expandedCount() const { return expanded_; }
  bool ignoreWalls() const { return ignoreWalls_; }

 private:
  void push(int index, int depth);

  CostGrid grid_;
  bool ignoreWalls_ = false;
  std::vector<std::int32_t> depth_;
  std::vector<std::int32_t> next_;  // the node after this one in its bucket
  std::vector<std::int32_t> head_, tail_;
  int mask_ = 0;
  int current_ = 0;  // the smallest depth the frontier can hold
  int frontierSize_ = 0;
  int reached_ = 0;
  std::int64_t expanded_ = 0;
};

}  // namespace qf::pathing
