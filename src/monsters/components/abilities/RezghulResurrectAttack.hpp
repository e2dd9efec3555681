#pragma once
// The Rezghul's ability: it fires at corpses of its own side and raises the dead around the
// landing point as zombies of its side, each carrying a copy of the zombie template.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "monsters/components/abilities/RangedAttack.hpp"
#include "monsters/components/abilities/Zombiefy.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {

class MonsterBase;

class RezghulResurrectAttack : public RangedAttack {
 public:
  // Vorg, Zafreeti, Rezghul and the Slimeattikus child never rise.
  static constexpr std::array<std::string_view, 4> k_UNRESURRECTABLE_CREATURES{"C16", "C15", "C19", "C18"};
  static constexpr double k_RISE_SECONDS = 0.8;
  static constexpr double k_RISE_DEPTH = 20;  // the picture starts this far below its place

  RezghulResurrectAttack(std::uint32_t range, std::int32_t rechargeSeconds, std::int32_t flags,
                         std::uint32_t resurrectRange, std::shared_ptr<Projectilev2> projectile,
                         std::shared_ptr<Zombiefy> zombiefy)
      : RangedAttack(range, rechargeSeconds, flags, std::move(projectile)),
        m_resurrectRange(resurrectRange),
        m_zombiefy(std::move(zombiefy)) {}

  std::uint32_t m_resurrectRange;
  std::shared_ptr<Zombiefy> m_zombiefy;  // copied onto each raised monster

  static bool isUnresurrectable(std::string_view creatureID);

 protected:
  bool getValidTargetsInRange(std::vector<ITargetable*>& out, double range, Point point,
                              std::int32_t flags) override;
  Projectilev2* fireAt(ITargetable* target) override;
  // One of its shots landed at the screen point (the top-left corner of its picture): raises
  // the corpses within the resurrect range of it.
  void onProjectileHit(Point landing);
  // Raises one corpse as a zombie of the owner's side.
  void resurrect(MonsterBase& corpse);

 private:
  ListenerScope m_shotListeners;  // its shots' hit listeners, gone with the ability
};

}  // namespace qf
