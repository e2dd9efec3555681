#pragma once
// The second-generation world map, as far as the yard save needs it so far: the player's
// home cell. Cells are kept as data until the map exists: {"baseID", "isProtected",
// "monsterData", ...}; null when there is none.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class MapRoom {
 public:
  MapRoom() = delete;
  struct State {
    value::Json homeCell;
  };
  static value::Json& homeCell() { return GameContext::current().service<State>().homeCell; }
};

}  // namespace qf
