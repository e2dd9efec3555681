#include "buildings/HOUSING.hpp"

#include "monsters/CREATURES.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

void HOUSING::catchupTick(int seconds) {
  CallTrace::note("HOUSING.catchupTick");
  if (const std::shared_ptr<Player>& player = GLOBAL::player()) player->tickHeal(seconds);
}

bool HOUSING::HousingStore(const std::string& creatureID, Point, bool test) {
  const double size = CREATURES::GetProperty(creatureID, "cStorage");
  if (static_cast<double>(_housingSpace().Get()) < size) return false;
  if (test) return true;
  if (const std::shared_ptr<Player>& player = GLOBAL::player()) player->addMonster(creatureID);
  _housingSpace().Add(-size);
  return true;
}

Point HOUSING::PointInHouse(Point house) {
  Random& random = cosmeticRandom();
  const double x = house.x + 40 + random.nextDouble() * 80;
  return GRID::ToISO(x, house.y + 40 + random.nextDouble() * 80, 0);
}

}  // namespace qf
