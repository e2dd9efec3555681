#pragma once
// The Vodudaz's loot aura: while the champion attacks or bounces, every 50th step of its
// counter, the attacking monsters near it that carry no loot bonus get one; those that left
// its radius lose it again.
#include <cstdint>
#include <string>
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "monsters/components/Component.hpp"

namespace qf {

class ChampionBase;

class ProximityLootBuff : public Component {
 public:
  ProximityLootBuff() = default;

  void registerWith(MonsterBase* newOwner, const std::string& newName = "") override;
  void unregister() override;
  void tick(std::int32_t n = 1) override;

  std::int64_t _radiusSqrd = 0;
  ChampionBase* _championOwner = nullptr;
  std::vector<MonsterHandle> m_buddiesInRange;

 private:
  bool inRange(const MonsterBase& monster) const;
  // Takes the bonus from the remembered monsters that left the radius, last first.
  void dropBuddiesOutOfRange();
};

}  // namespace qf
