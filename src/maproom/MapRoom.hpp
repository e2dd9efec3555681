#pragma once
// The second-generation world map, as far as the yard save needs it so far: the player's
// home cell. Cells are kept as data until the map exists: {"baseID", "isProtected",
// "monsterData", ...}; null when there is none.
#include "platform/core/value.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class IMapRoomCell;

class MapRoom {
 public:
  MapRoom() = delete;
  struct State {
    value::Json homeCell;
    bool showEnemyWait = false, showAttackWait = false;
  };
  static value::Json& homeCell() { return GameContext::current().service<State>().homeCell; }
  // The next opening jumps to the current cell and opens its enemy popup, or its attack popup.
  static bool& showEnemyWait() { return GameContext::current().service<State>().showEnemyWait; }
  static bool& showAttackWait() { return GameContext::current().service<State>().showAttackWait; }
  // The enemy information popup of a cell; noted until the map's popups exist.
  static void ShowInfoEnemy(const IMapRoomCell*) { CallTrace::note("MapRoom.ShowInfoEnemy"); }
};

}  // namespace qf
