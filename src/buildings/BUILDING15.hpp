#pragma once
// Monster housing (type 15) and the Ashdeep housing bunker (128).
#include "buildings/BFOUNDATION.hpp"
#include "buildings/Bunker.hpp"

namespace qf {

class BUILDING15 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING15, BFOUNDATION)

 public:
  BUILDING15() { _footprint = {Rect{0, 0, 160, 160}}; }
};

class HOUSINGBUNKER : public Bunker {
  QF_REGISTRY_CLASS(HOUSINGBUNKER, Bunker)

 public:
  HOUSINGBUNKER() { _footprint = {Rect{0, 0, 160, 160}}; }
};

}  // namespace qf
