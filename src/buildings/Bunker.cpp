// The monster bunker's part in a decoy's pull: it lets its monsters out towards the decoy.
#include <string>
#include <vector>

#include "buildings/BuildingClasses.hpp"
#include "monsters/CREATURES.hpp"
#include "rendering/MAP.hpp"
#include "rendering/GRID.hpp"

namespace qf {

// Only its four corner posts cost anything.
BUILDING22::BUILDING22() {
  _footprint = {Rect{0, 0, 90, 90}};
  _gridCost = GridCosts{{Rect{0, 0, 10, 10}, 50}, {Rect{80, 0, 10, 10}, 50}, {Rect{0, 80, 10, 10}, 50},
                        {Rect{80, 80, 10, 10}, 50}};
}

void BUILDING22::EjectCreeps(Point point) {
  // The side facing the point: above the bunker, a quarter of the footprint down; below, half.
  const Rect fp = _footprint.empty() ? Rect{} : _footprint.front();
  const bool left = point.x - _position.x <= 0;
  Point at = _position;
  if (point.y - _position.y <= 0) {
    at.y += fp.height / 4;
    at.x += left ? -fp.width / 3 : fp.width / 2;
  } else {
    at.y += fp.height / 2;
    at.x += left ? -fp.width / 4 : fp.width / 2;
  }
  // Kinds first, so the spawns (which may touch the counts) do not disturb the walk.
  std::vector<std::string> kinds;
  for (const auto& [id, held] : _monsters) {
    auto out = _monstersDispatched.find(id);
    if ((out == _monstersDispatched.end() ? 0 : out->second) < held) kinds.push_back(id);
  }
  const Point home = GRID::FromISO(x(), y());
  for (const std::string& id : kinds) {
    MonsterBase* m = CREATURES::Spawn(id, MAP::_BUILDINGTOPS(), "decoy", at, 0, home);
    if (!m) continue;
    m->_homeBunker = this;
    ++_monstersDispatched[id];
    ++_monstersDispatchedTotal;
  }
}

}  // namespace qf
