#pragma once
// The document class, as far as the hub needs it so far: whether the first yard has loaded.
#include "shell/GameContext.hpp"

namespace qf {

class GAME {
 public:
  GAME() = delete;
  struct State {
    bool firstLoadComplete = false;
  };
  static bool& _firstLoadComplete() { return GameContext::current().service<State>().firstLoadComplete; }
};

}  // namespace qf
