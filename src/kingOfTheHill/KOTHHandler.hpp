#pragma once
// King of the hill, as far as the yard save and the cage window need it so far: its saved
// data (null when nothing) and the current round's figures, which the handler's own rules
// will keep once they are built (until then they are set by whoever knows them).
#include <vector>

#include "platform/core/value.hpp"
#include "shell/GameContext.hpp"
#include "shell/interfaces/IHandler.hpp"

namespace qf {

class KOTHHandler : public IHandler {
 public:
  static constexpr double kDefaultRound = 604800;  // a week, until the saved data says
  static constexpr int kWinsForGood = 5;
  static KOTHHandler& instance() { return GameContext::current().service<KOTHHandler>(); }
  value::Json data;
  value::Json exportData() override { return data; }
  void importData(const value::Json& d) override { data = d; }
  // Stand-in: the load's value is kept as the handler's data.
  void initialize(const value::Json& d = nullptr) override { data = d; }
  std::string name() const override { return "vodudaz"; }

  // The loot thresholds, highest first (the last is 0).
  std::vector<double> lootThresholds;
  double timeToReset = 0;  // seconds until the round ends
  double timePerRound = kDefaultRound;
  int wins = 0;  // rounds won in a row
  double totalLoot = 0;
  bool hasWonPermanantly() const { return wins >= kWinsForGood; }
};

}  // namespace qf
