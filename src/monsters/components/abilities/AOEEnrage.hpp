#pragma once
// A rage aura: while its owner fights, the owner's own side within the radius is enraged;
// leaving the radius, or the owner ceasing to fight, takes the rage away again. The rage is
// filed under the aura's name, so auras sharing a name give one rage.
#include <cstdint>
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "monsters/components/Component.hpp"
#include "pathing/Targeting.hpp"

namespace qf {

class AOEEnrage : public Component {
 public:
  AOEEnrage(std::uint32_t radius, double speedMultiplier, double armorMultiplier);

  void onRegister() override;
  void onUnregister() override;
  void tick(std::int32_t n = 1) override;

  std::uint32_t m_radius;
  double m_speedMultiplier;
  double m_armorMultiplier;
  std::int32_t m_targetFlags = 0;
  std::vector<MonsterHandle> m_enragedFriends;

 private:
  // Takes the rage away; false (still remembered) when the friend carries none.
  bool strip(MonsterBase& friendMonster);
  void stripAll();
  TargetsInRange found_;  // reused by every step's query
};

}  // namespace qf
