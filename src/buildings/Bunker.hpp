#pragma once
// The class of bunkers (the monster bunker and the Ashdeep housing bunker), by which the
// battle tick finds them in the registry.
#include "buildings/BFOUNDATION.hpp"

namespace qf {

class Bunker : public BFOUNDATION {
  QF_REGISTRY_CLASS(Bunker, BFOUNDATION)

 public:
  int _used = 0;                     // monsters held
  int _monstersDispatchedTotal = 0;  // monsters sent out and not back
};

}  // namespace qf
