#pragma once
// The descent's windows, as far as the yard model and the attack's end need them so far: the
// window that invites the player into the portal, and the result of a descent attack (kept
// as data until the descent's dialogues are built).
#include <vector>

#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/utils/HolderSet.hpp"
#include "yard/BASE.hpp"

namespace qf {

class ASHDEEP_DESCENT_POPUPS {
 public:
  ASHDEEP_DESCENT_POPUPS() = delete;
  struct PostAttack {
    int level = 0;
    bool victory = false;
    HolderSet loot, descentLoot;
  };
  struct State {
    int enticeShown = 0;
    std::vector<PostAttack> postAttack;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void ShowEnticePopup() { ++state().enticeShown; }
  // A descent attack is under way: an Ashdeep yard or outpost attacked as a wild-monster yard
  // before the descent is passed.
  static bool isInDescent() {
    return BASE::isAshdeepMainYardOrOutpost() && GLOBAL::mode() == "wmattack" && !MAPROOM_DESCENT::DescentPassed();
  }
  static void ShowPostAttackPopup(int level, bool victory, const HolderSet& loot, const HolderSet& descentLoot) {
    state().postAttack.push_back({level, victory, loot, descentLoot});
  }
};

}  // namespace qf
