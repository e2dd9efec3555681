#include "pathing/PathFlood.hpp"

#include <algorithm>
#include <utility>

namespace qf::pathing {

namespace {
int ringFor(int maxStep) {
  int ring = 1;
  while (ring <= std::max(maxStep, 30)) ring <<= 1;
  return ring;
}

// The frontier ring's room made with the flood, so a kept flood's first reset makes none.
constexpr int kRingRoom = 1024;
}  // namespace

Flood::Flood() : depth_(kNodes, -1), next_(kNodes, -1), head_(kRingRoom, -1), tail_(kRingRoom, -1) {}

void Flood::reset(const CostGrid& grid, bool ignoreWalls) {
  grid_ = grid;
  ignoreWalls_ = ignoreWalls;
  std::fill(depth_.begin(), depth_.end(), -1);
  // Frontier depths never spread wider than the dearest step, so a ring that long holds them.
  const int ring = ringFor(grid.maxStep);
  if (static_cast<int>(head_.size()) < ring) {
    head_.resize(ring);
    tail_.resize(ring);
  }
  mask_ = ring - 1;
  std::fill(head_.begin(), head_.begin() + ring, -1);
  current_ = 0;
  frontierSize_ = 0;
  reached_ = 0;
  expanded_ = 0;
}

void Flood::widen(int maxStep) {
  const int ring = ringFor(maxStep);
  if (ring <= mask_ + 1) return;
  // Each bucket holds one depth, so moving whole lists keeps every bucket's order.
  std::vector<std::int32_t> head(ring, -1), tail(ring, -1);
  for (int k = 0; k <= mask_; ++k) {
    const int from = (current_ + k) & mask_, to = (current_ + k) & (ring - 1);
    head[to] = head_[from];
    tail[to] = tail_[from];
  }
  head_ = std::move(head);
  tail_ = std::move(tail);
  mask_ = ring - 1;
}

void Flood::seed(int x, int y) {
  // Seeds off the grid would only ever find nodes that on-grid seeds find first.
  if (!onGrid(x, y)) return;
  const int index = nodeIndex(x, y);
  if (depth_[index] >= 0) return;
  depth_[index] = 0;
  push(index, 0);
}

void Flood::push(int index, int depth) {
  const int b = depth & mask_;
  next_[index] = -1;
  if (head_[b] < 0)
    head_[b] = index;
  else
    next_[tail_[b]] = index;
  tail_[b] = index;
  ++frontierSize_;
  ++reached_;
}

bool Flood::wave() {
  if (frontierSize_ == 0) return false;
  while (head_[current_ & mask_] < 0) ++current_;
  const int b = current_ & mask_;
  int node = head_[b];
  head_[b] = -1;
  while (node >= 0) {
    const int after = next_[node];
    --frontierSize_;
    ++expanded_;
    const int x = node / kGridHeight, y = node % kGridHeight;
    const int base = depth_[node];
    // Neighbours x offset outer, y offset inner; inside the rim no bounds checks are needed.
    const bool inside = x > 0 && x < kGridWidth - 1 && y > 0 && y < kGridHeight - 1;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if ((dx == 0 && dy == 0) || (!inside && !onGrid(x + dx, y + dy))) continue;
        const int n = node + dx * kGridHeight + dy;
        if (depth_[n] >= 0) continue;
        const int d = base + stepCost(grid_, n, ignoreWalls_, dx != 0 && dy != 0);
        depth_[n] = d;
        push(n, d);
      }
    }
    node = after;
  }
  return true;
}

}  // namespace qf::pathing
