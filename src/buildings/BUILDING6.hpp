#pragma once
// The storage silo (type 6): raises the yard's caps and shows how full the yard is.
#include "buildings/BSTORAGE.hpp"

namespace qf {

class BUILDING6 : public BSTORAGE {
  QF_REGISTRY_CLASS(BUILDING6, BSTORAGE)

 public:
  static constexpr int kFillFrames = 27;
  static constexpr double kFrameWidth = 74, kFrameHeight = 121;

  BUILDING6() {
    _footprint = {Rect{0, 0, 80, 80}};
    _gridCost = {{Rect{0, 0, 80, 80}, 10}, {Rect{10, 10, 60, 60}, 200}};
    _spoutPoint = {0, -48};
    _spoutHeight = 82;
  }

  int _frameNumber = 0;
  int _animTickTarget = 0;
  int _animTick = -1;  // the fill frame shown; none yet

  // The fill frame of the whole yard: 0 (empty) to 26 (full).
  static int fillFrame();

  void Update(bool force = false) override;
  void TickFast() override;
  void AnimFrame(bool advance = true) override;
  void Upgraded() override;
  void Description() override;
};

}  // namespace qf
