#pragma once
// The nerd planner: it heads for the nearest unlooted store and sends looters, with tanks
// in front of them when towers cover the way.
#include "ai/PLANNER.hpp"

namespace qf {

class PROCESS7 : public IPROCESS {
 protected:
  bool isTarget(const BFOUNDATION& building) const override;
  double weight(const BFOUNDATION& building) const override;
  void composeRoles(Solution& solution, const Frame& frame) const override;
};

}  // namespace qf
