#pragma once
// What the attack's drop ring and bucket ask of the HUD's siege weapon window: whether a
// weapon is armed, firing it at a point and disarming it. The window itself comes with the
// attack HUD's siege panel; until then the top bar holds none and nothing is armed.
#include "platform/display/sprite.hpp"

namespace qf {

class SiegeWeaponWindow : public Sprite {
 public:
  static constexpr int kArmed = 1;
  // Fires the armed weapon at the point (yard screen coordinates); the window removes the
  // drop ring when it fires.
  virtual void Fire(double x, double y) = 0;
  // Disarms the weapon and removes the drop ring.
  virtual void Cancel() = 0;
  int _state = 0;
};

}  // namespace qf
