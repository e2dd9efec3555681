#pragma once
// Which walls the store's wall upgrades ("BLK" + level) raise, and their Radud per wall. Plain
// arithmetic on the standard library only: the game server's local twin reckons the price of
// the same walls with these lines, from the yard record the client saves.
#include <algorithm>
#include <array>
#include <cstdint>

namespace qf::walls {

// Radud per wall for the step up to level n, n = 2 .. 5.
inline constexpr std::array<std::int64_t, 4> kStepRadud{3, 6, 10, 15};

// A wall at no health that no repair is raising is a ruin, and the upgrade passes it by. One
// whose repair has started stands again at any health, and so does a repaired one. (The
// "destroyed" mark of a wall loaded as a ruin outlives its repair in the session, and the
// saved record cannot show it.)
inline bool standing(double health, bool repairing) { return health > 0 || repairing; }

// The same on a wall of the client's yard.
template <class Wall>
bool standing(const Wall& w) {
  return standing(static_cast<double>(w.health()), w._repairing != 0);
}

// Radud to raise one wall from `level` (a wall without one yet counts as level 1) to `target`.
inline std::int64_t upgradeRadud(std::int64_t level, int target) {
  std::int64_t radud = 0;
  for (std::int64_t step = std::max<std::int64_t>(1, level) + 1; step <= target && step <= 5; ++step)
    radud += kStepRadud[static_cast<std::size_t>(step - 2)];
  return radud;
}

}  // namespace qf::walls
