#pragma once
// The wild-monster invasion as far as the totems need it: its current wave number (the stored
// wave plus one; 1 for a player who never played it).
#include "shell/GameContext.hpp"

namespace qf {

class SPECIALEVENT {
 public:
  SPECIALEVENT() = delete;
  struct State {
    int wave = 1;
  };
  static int& wave() { return GameContext::current().service<State>().wave; }
};

}  // namespace qf
