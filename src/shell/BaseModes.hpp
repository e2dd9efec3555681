#pragma once
// What the yard on screen is open for.
#include "shell/GLOBAL.hpp"

namespace qf {

// The player's own yard, open for building.
inline bool inBuildMode() { return GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD; }

// Another yard under the player's attack, a player's or a wild-monster tribe's.
inline bool inAttackMode() {
  return GLOBAL::mode() == GLOBAL::e_BASE_MODE().ATTACK || GLOBAL::mode() == GLOBAL::e_BASE_MODE().WMATTACK;
}

}  // namespace qf
