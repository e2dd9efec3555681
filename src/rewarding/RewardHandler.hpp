#pragma once
// The granted rewards, as far as the yard teardown needs them so far.
#include "shell/GameContext.hpp"

namespace qf {

class RewardHandler {
 public:
  static RewardHandler& instance() { return GameContext::current().service<RewardHandler>(); }
  void clear() { ++clears; }
  int clears = 0;
};

}  // namespace qf
