#pragma once
// Whether the world map knows the player's home cell: `_mapHome` of GLOBAL has been set by a
// yard load, a new world or a relocation. Before that it reads as the map's corner.
#include "shell/GameContext.hpp"

namespace qf {

struct MapHome {
  bool known = false;
  static bool& _known() { return GameContext::current().service<MapHome>().known; }
};

}  // namespace qf
