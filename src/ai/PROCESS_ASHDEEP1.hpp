#pragma once
// The Ashdeep yards' planner: it heads for the nearest living, unlooted building that is no
// tower or trap, preferring the toughest, and sends tanks, damage dealers and hunters.
#include "ai/PLANNER.hpp"

namespace qf {

class PROCESS_ASHDEEP1 : public IPROCESS {
 protected:
  bool isTarget(const BFOUNDATION& building) const override;
  void noteTarget(Solution& solution, const BFOUNDATION& target) const override;
  bool hasThirdKey() const override { return true; }
  double thirdKey(const Solution& solution) const override { return solution.targetHP; }
  double weight(const BFOUNDATION& building) const override;
  void composeRoles(Solution& solution, const Frame& frame) const override;
};

}  // namespace qf
