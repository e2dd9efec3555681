#pragma once
// The kamikaze planner: it heads for the nearest unlooted store, preferring the richest, and
// sends at most five kamikazes, with tanks and looters when towers cover the way.
#include "ai/PLANNER.hpp"

namespace qf {

class PROCESS5 : public IPROCESS {
 protected:
  bool isTarget(const BFOUNDATION& building) const override;
  void noteTarget(Solution& solution, const BFOUNDATION& target) const override;
  bool hasThirdKey() const override { return true; }
  double thirdKey(const Solution& solution) const override { return solution.resourcesGained; }
  double weight(const BFOUNDATION& building) const override;
  void composeRoles(Solution& solution, const Frame& frame) const override;
};

}  // namespace qf
