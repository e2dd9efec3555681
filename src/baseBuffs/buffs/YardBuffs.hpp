#pragma once
// The server's yard buffs: tougher buildings, stronger towers and monsters, and the two
// amounts others read (resource capacity, auto-banking).
#include <string>

#include "baseBuffs/BaseBuff.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {

// A share of the damage kept off every building present when applied (value in percent).
class BuildingDefenseBuff : public BaseBuff {
 public:
  static constexpr std::uint32_t ID = 1;
  BuildingDefenseBuff() : BaseBuff("Tower Defense", "bufficons/towerdefensebuff.png") {}
  void apply() override;
  void clear() override;
  // Only a share above 0 works: the armour modifier turns anything else into a factor of 1,
  // which would keep all damage off.
  bool takesValue(double v) const override { return v > 0; }
};

// Extra damage of every tower present when applied (percent).
class TowerDamageBuff : public BaseBuff {
 public:
  static constexpr std::uint32_t ID = 6;
  TowerDamageBuff() : BaseBuff("Tower Damage", "bufficons/towerdamagebuff.png") {}
  void apply() override;
  void clear() override;
};

// Extra damage of each monster of one side spawned while it is on (percent).
class MonsterDamageBuff : public BaseBuff {
 public:
  static constexpr std::uint32_t ID = 5;
  explicit MonsterDamageBuff(std::string event)
      : BaseBuff("Monster Damage", "bufficons/monsterdamagebuff.png"), m_event(std::move(event)) {}
  void apply() override;
  void clear() override;

 private:
  std::string m_event;
  ListenerScope m_listeners;
};

class MonsterAttackDamageBuff : public MonsterDamageBuff {
 public:
  MonsterAttackDamageBuff();
};

class MonsterDefenseDamageBuff : public MonsterDamageBuff {
 public:
  MonsterDefenseDamageBuff();
};

// Resources per second banked on the third-generation map; read by the auto-banking.
class AutoBankBaseBuff : public BaseBuff {
 public:
  static constexpr std::uint32_t ID = 2;
  static constexpr const char* k_NAME = "AutoBank";
  AutoBankBaseBuff() : BaseBuff(k_NAME, "bufficons/resourcebuff.png") {}
};

// An amount added to each resource's cap; read by the cap computation.
class ResourceCapacityBaseBuff : public BaseBuff {
 public:
  static constexpr std::uint32_t ID = 10;
  static constexpr const char* k_NAME = "Resource Capacity";
  ResourceCapacityBaseBuff() : BaseBuff(k_NAME, "bufficons/resourcebuff.png") {}
};

}  // namespace qf
