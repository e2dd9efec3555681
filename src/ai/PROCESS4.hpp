#pragma once
// The swarm planner: it heads for the nearest unlooted store and sends three shares of
// fodder picked around the yard's level.
#include "ai/PLANNER.hpp"

namespace qf {

class PROCESS4 : public IPROCESS {
 protected:
  bool isTarget(const BFOUNDATION& building) const override;
  double weight(const BFOUNDATION& building) const override;
  void composeRoles(Solution& solution, const Frame& frame) const override;
};

}  // namespace qf
