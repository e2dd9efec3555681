#include "buildings/HOUSING.hpp"

#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

void HOUSING::catchupTick(int seconds) {
  CallTrace::note("HOUSING.catchupTick");
  if (const std::shared_ptr<Player>& player = GLOBAL::player()) player->tickHeal(seconds);
}

Point HOUSING::PointInHouse(Point house) {
  Random& random = cosmeticRandom();
  const double x = house.x + 40 + random.nextDouble() * 80;
  return GRID::ToISO(x, house.y + 40 + random.nextDouble() * 80, 0);
}

}  // namespace qf
