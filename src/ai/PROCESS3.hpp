#pragma once
// The towers planner: it heads for the nearest living tower and sends tanks, with damage
// dealers a little behind them.
#include "ai/PLANNER.hpp"

namespace qf {

class PROCESS3 : public IPROCESS {
 protected:
  bool isTarget(const BFOUNDATION& building) const override;
  double weight(const BFOUNDATION& building) const override;
  void composeRoles(Solution& solution, const Frame& frame) const override;
};

}  // namespace qf
