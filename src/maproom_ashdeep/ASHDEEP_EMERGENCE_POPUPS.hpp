#pragma once
// The portal emergence's windows, as far as the defence windows need them so far: the
// stage-passed window, kept as the portal levels it was asked for until the event is built.
#include <vector>

#include "shell/GameContext.hpp"

namespace qf {

class ASHDEEP_EMERGENCE_POPUPS {
 public:
  ASHDEEP_EMERGENCE_POPUPS() = delete;
  struct State {
    std::vector<int> stagesPassed;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void ShowStagePassed(int portalLevel) { state().stagesPassed.push_back(portalLevel); }
};

}  // namespace qf
