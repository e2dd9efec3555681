#pragma once
// The descent's windows, as far as the yard model needs them so far: the window that
// invites the player into the portal.
#include "shell/GameContext.hpp"

namespace qf {

class ASHDEEP_DESCENT_POPUPS {
 public:
  ASHDEEP_DESCENT_POPUPS() = delete;
  struct State {
    int enticeShown = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void ShowEnticePopup() { ++state().enticeShown; }
};

}  // namespace qf
