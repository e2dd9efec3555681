#pragma once
// The storage silo (type 6).
#include "buildings/BSTORAGE.hpp"

namespace qf {

class BUILDING6 : public BSTORAGE {
  QF_REGISTRY_CLASS(BUILDING6, BSTORAGE)

 public:
  BUILDING6() {
    _footprint = {Rect{0, 0, 80, 80}};
    _gridCost = {{Rect{0, 0, 80, 80}, 10}, {Rect{10, 10, 60, 60}, 200}};
    _spoutPoint = {0, -48};
    _spoutHeight = 82;
  }
};

}  // namespace qf
