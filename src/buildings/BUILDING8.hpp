#pragma once
// The creature locker building (the strongbox on Ashdeep yards): animates while an unlock
// runs and refuses upgrade and recycling during one.
#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BUILDING8 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING8, BFOUNDATION)

 public:
  BUILDING8();

  int tickLimit() const override;
  void TickFast() override;
  void Constructed() override;
  void Upgraded() override;
  void Cancel() override;
  bool Upgrade() override;
  void Recycle() override;
  void RecycleB() override;
  void RecycleC() override;
  void Setup(const Json& record) override;

  int _frameCounter = 0;
};

}  // namespace qf
