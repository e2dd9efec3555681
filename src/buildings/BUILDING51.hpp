#pragma once
// The catapult (type 51): throws resource bombs during attacks. It keeps the hub's handle to
// the yard's catapult once built and, in "build" mode, the player's own catapult level.
#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BUILDING51 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING51, BFOUNDATION)

 public:
  static constexpr int k_TYPE = 51;
  // Pictures of the shots, asked for ahead so a shot can be drawn at once.
  static constexpr const char* k_EFFECT_IMAGES[] = {"effects/pebble.png", "effects/pebblehit.png",
                                                    "effects/twigs.png"};
  static constexpr int k_EFFECT_PRIORITY = 6;
  BUILDING51();

  void Description() override;
  void Tick(int seconds) override;
  void Cancel() override;
  void Upgraded() override;
  void RecycleC() override;
  void Constructed() override;
  void Setup(const Json& record) override;
  void LoadEffects();
};

}  // namespace qf
