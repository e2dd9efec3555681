#pragma once
// The juicer (type 9): monsters walked into it are blended into goo. Only what the monsters
// need of it so far: the blend itself.
#include <string>

#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BUILDING9 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING9, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 9;
  BUILDING9();

  // A monster blended: the amount joins the blend counter and the juicer pays the goo of
  // the monster's cost at its level's rate, times the factor (the monster's health share).
  virtual void Blend(double amount, const std::string& creatureID, double factor = 1);
  // The goo still to show churning in the juicer.
  double _blend = 0;
};

}  // namespace qf
