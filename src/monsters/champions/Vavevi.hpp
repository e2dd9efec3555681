#pragma once
// The melee champion whose power level unlocks magma fireballs against fliers and a ground
// stomp whose quake hurts everything on the ground around it; every monster it strikes or
// shoots burns.
#include <memory>

#include "monsters/champions/ChampionBase.hpp"
#include "shell/events/GameEventDispatcher.hpp"

namespace qf {

class FIREBALL;
class ProjectileEvent;

class Vavevi : public ChampionBase {
 public:
  static constexpr int VAVEVI_POWER_NORMAL = 1;
  static constexpr int VAVEVI_POWER_FIREBALL = 2;
  static constexpr int VAVEVI_POWER_STOMP = 3;
  // The stomp's clock, in steps from its start: the quake lands at 48, the stomp ends at 72.
  static constexpr int kStompStepsPerFrame = 8;
  static constexpr int kStompFirstFrame = 20, kQuakeFrame = 26, kStompLastFrame = 29;
  static constexpr int kStrikesBeforeStomp = 3;

  explicit Vavevi(const ChampionArgs& args);

  int _attackNum = 0;  // melee strikes since the last quake
  bool _quaking = false;

  // The attack delay of a build level.
  static double attackDelayFor(int level);
  bool hasFireballPower() const;
  bool hasStompPower() const;

  void changeMode() override;
  bool tickBAttack() override;
  bool tickBDefend() override;
  void doAttackDamage() override;
  void doDefenseDamage() override;
  FIREBALL* shootFireball(MonsterBase& target);
  void getTargetCreeps() override;
  bool canShootCreep() const override;
  void getNextSprite() override;
  void addFlameDOTEvent(const ProjectileEvent& event);
  bool addFlameDOT(MonsterBase& monster);
  // The stomp step; whether a stomp is under way.
  bool doQuakeCheck();
  void quake(std::int32_t damage);
  void clear() override;

 protected:
  std::string textForm() const override { return "[object Vavevi]"; }

 private:
  // Strikes the monster and sets it burning.
  void strike(MonsterBase& monster);
  // The fireballs' landing subscriptions; each also ends with its shot.
  ListenerScope shotListeners_;
};

// The quake's rings on the ground: three flat ellipses that widen over the quake's area and
// fade, then leave the renderer.
class G4QuakeGraphic {
 public:
  static constexpr double kSeconds = 1;
  static void Spawn(Point at, int innerSize, int radius);
};

}  // namespace qf
