#include "ai/CUSTOMATTACKS.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING27.hpp"
#include "platform/core/value.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {

void CUSTOMATTACKS::TrojanHorse() {
  if (BUILDING27::_exists() || BASE::isAshdeepMainYardOrOutpost()) return;
  // On the north edge of the yard, whatever its height.
  const double x = -70;
  const double y = -800 - value::toInt32((GLOBAL::_mapHeight() - 800) / 2.0);
  BFOUNDATION* horse = BASE::addBuildingC(BUILDING27::TYPE);
  if (!horse) return;
  ++BASE::_buildingCount();
  horse->Setup(value::Json{{"t", BUILDING27::TYPE}, {"X", x}, {"Y", y}, {"id", BASE::_buildingCount()}});
  const Point spot = GRID::ToISO(x, y, 0);
  MAP::FocusTo(spot.x, spot.y, 2);
  BASE::Save(0, false, true);
}

}  // namespace qf
