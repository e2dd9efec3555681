#pragma once
// The template yard planner, as far as its slot count goes: how many templates it offers
// (a reward raises it for the run).
#include "shell/GameContext.hpp"

namespace qf {

class BasePlanner {
 public:
  BasePlanner() = delete;
  static constexpr int DEFAULT_NUMBER_OF_SLOTS = 2;
  struct State {
    int slots = DEFAULT_NUMBER_OF_SLOTS;
  };
  static int& slots() { return GameContext::current().service<State>().slots; }
};

}  // namespace qf
