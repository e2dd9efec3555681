#pragma once
// Which grid cells of the neighbour board hold a marker, and which are blocked by the board's
// obstructions, so a free cell is found without walking every marker or every obstruction.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace qf::maproom {

class BoardCells {
 public:
  static constexpr int kSide = 17;  // cells 0 to 16 on each axis hold every place a marker takes

  void add(int x, int y) { ++count(x, y); }
  void remove(int x, int y) {
    int& n = count(x, y);
    if (n > 0) --n;
  }
  bool occupied(int x, int y) const;
  // The grid point (85 x, 85 y) lies inside an obstruction; worked out once per register change.
  bool blocked(int x, int y, int step);
  bool isFree(int x, int y, int step) { return !occupied(x, y) && !blocked(x, y, step); }
  // The ring search of the neighbour boards: the start cell when it is free, wherever it
  // lies; else the first free cell that `inside` takes in the nearest ring up to `radius`,
  // the lowest column first and within it the lowest row. False when there is none.
  bool findFree(int startX, int startY, int radius, const std::function<bool(int x, int y)>& inside, int step,
                int& outX, int& outY);
  void clear();

 private:
  static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }
  static std::int64_t key(int x, int y) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(y); }
  int& count(int x, int y);

  std::vector<int> counts_ = std::vector<int>(kSide * kSide, 0);
  std::unordered_map<std::int64_t, int> outside_;
  // Blocked cells: -1 not worked out yet, else 0 or 1; valid for one obstruction version.
  std::vector<signed char> blocked_ = std::vector<signed char>(kSide * kSide, -1);
  std::uint64_t blockedVersion_ = ~std::uint64_t{0};
};

}  // namespace qf::maproom
