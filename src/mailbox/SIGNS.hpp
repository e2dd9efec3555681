#pragma once
// Friends' signs, as far as the sign building needs them: the sign window's create mode (counted
// until the window exists) and the "BE" update posted when a sign goes up in another yard.
#include "shell/GameContext.hpp"

namespace qf {

class BFOUNDATION;

class SIGNS {
 public:
  SIGNS() = delete;
  struct State {
    bool windowOpen = false;
    int created = 0;  // sign windows opened in create mode
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void CreateForBuilding(BFOUNDATION& sign);
};

}  // namespace qf
