#pragma once
// A blast of the owner's damage, times 1 + half its power level, where it dies.
#include <cstdint>

#include "monsters/components/abilities/AOEDamage.hpp"
#include "platform/display/event.hpp"

namespace qf {

class AOEDamageOnDeath : public AOEDamage {
 public:
  AOEDamageOnDeath(std::uint32_t radius, std::int32_t flags, std::uint32_t maxTargets = kNoTargetLimit);

  void onRegister() override;
  void onUnregister() override;

 protected:
  // What the blast deals: the owner's damage, times 1 + half its power level.
  virtual double deathAmount() const;
  virtual void ownerDied();

 private:
  ListenerId deathListener_;
};

}  // namespace qf
