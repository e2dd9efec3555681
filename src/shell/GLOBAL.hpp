#pragma once
// The static hub of the game. Its state lives in the game context; each member is reached
// through a static accessor that gives a reference into that state. Only the members the
// shell's core types need are here so far; the hub's set-up, clocks, dialogs and flags add
// theirs in the same form.
#include "shell/enums/EnumBaseMode.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {

class GLOBAL {
 public:
  GLOBAL() = delete;

  // The one game-wide dispatcher: building, attack and monster events and
  // "languageFileLoaded" travel through it.
  static GameEventDispatcher& eventDispatcher();
  // The base-mode texts that the current mode is compared with.
  static const EnumBaseMode& e_BASE_MODE();
};

}  // namespace qf
