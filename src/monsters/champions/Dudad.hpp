#pragma once
// The support champion: a fireball shooter whose rage aura quickens and armours its own side,
// and who, attacking another yard, follows the nearest hurt attacker and shoots whatever that
// monster attacks ("buff").
#include "monsters/champions/ChampionBase.hpp"

namespace qf {

class Dudad : public ChampionBase {
 public:
  static constexpr double kAttackDelay = 8;
  static constexpr std::uint32_t kEnrageRadius = 250;
  static constexpr double kHelpSearchRange = 1500;
  static constexpr int kBuffSearchEvery = 100;
  static constexpr int kFollowSearchEvery = 120;
  static constexpr int kFullHealthTestEvery = 20;
  static constexpr double kFollowReach = 1.25;  // times the range
  static constexpr double kFireballSpeed = 8;

  explicit Dudad(const ChampionArgs& args);

  bool tick(int n = 1) override;
  bool canShootCreep() const override;
  // Chooses a monster to help, or goes back to attacking buildings (or retreats).
  void findBuffTargets();
  bool tickBAttack() override;
  void doAttackDamage() override;
  ITargetable* rangedAttack(ITargetable* target) override;
  bool tickBBuff();
  void changeModeBuff();

 protected:
  std::string textForm() const override { return "[object Dudad]"; }

 private:
  void headForMonster(MonsterBase& monster);
  void headForBuilding(BFOUNDATION& building);
  // Drops the fight and the followed monster, then looks again.
  void dropAllAndSearch(bool targetFlagToo);
  bool flies() const { return isFlier(_movement); }
};

}  // namespace qf
