#pragma once
// The granted rewards, as far as the yard teardown needs them so far.
#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IHandler.hpp"

namespace qf {

class RewardHandler : public IHandler {
 public:
  static RewardHandler& instance() { return GameContext::current().service<RewardHandler>(); }
  void clear() { ++clears; }
  int clears = 0;
  // The granted rewards as the yard save sends them; null when there is nothing to keep.
  value::Json data;
  value::Json exportData() override { return data; }
  void importData(const value::Json& d) override { data = d; }
  // Stand-in: the load's value is kept as the rewards' data.
  void initialize(const value::Json& d = nullptr) override {
    data = d;
    ++initializations;
  }
  std::string name() const override { return "rewards"; }
  int initializations = 0;
};

}  // namespace qf
