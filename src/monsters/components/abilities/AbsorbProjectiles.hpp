#pragma once
// Soaks up tower shells: each shell that strikes the owner still does its harm, and is kept
// and swells the owner by the damage taken so far over its maximum health. When the owner
// dies every kept shell is fired again, from where it fell, at a random target near it.
#include <cstdint>
#include <optional>
#include <vector>

#include "monsters/components/Component.hpp"
#include "pathing/Targeting.hpp"
#include "platform/display/event.hpp"

namespace qf {

class AbsorbProjectiles : public Component, public IDefendingComponent {
 public:
  // What firing a shell again needs, taken as it strikes: shells go back to their pool and are
  // reused, so nothing is read from the shell later.
  struct AbsorbedShell {
    double maxSpeed = 0;
    std::int32_t damage = 0;
    bool rocket = false;
    std::int32_t splash = 0;
    std::int32_t splashFlags = 0;
  };

  explicit AbsorbProjectiles(std::uint32_t blastRadius = 300) : m_blastRadius(blastRadius) {}

  std::uint32_t m_blastRadius;

  double onDefend(IAttackable* defender, double amount, ITargetable* source = nullptr) override;
  void onRegister() override;
  void onUnregister() override;

  // The kept shells; none once the owner has died.
  const std::optional<std::vector<AbsorbedShell>>& absorbed() const { return absorbed_; }
  std::int64_t damageAbsorbed() const { return damageAbsorbed_; }

 private:
  void ownerDied();
  void setOwnerScale(double scale);

  std::optional<std::vector<AbsorbedShell>> absorbed_{std::in_place};
  std::int64_t damageAbsorbed_ = 0;
  ListenerId deathListener_;
  TargetsInRange found_;
};

}  // namespace qf
