#pragma once
// The granted rewards, as far as the yard teardown needs them so far.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class RewardHandler {
 public:
  static RewardHandler& instance() { return GameContext::current().service<RewardHandler>(); }
  void clear() { ++clears; }
  int clears = 0;
  // The granted rewards as the yard save sends them; null when there is nothing to keep.
  value::Json data;
  value::Json exportData() const { return data; }
};

}  // namespace qf
