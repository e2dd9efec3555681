#pragma once
// The class of towers, by which the battle tick finds them in the registry, and the jar a
// siege drop puts over a tower.
#include <memory>

#include "buildings/BFOUNDATION.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/fx/tween.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

class SpriteSheetAnimation;

class BTOWER : public BFOUNDATION {
  QF_REGISTRY_CLASS(BTOWER, BFOUNDATION)

 public:
  static constexpr double kJarDropHeight = 300;
  static constexpr double kJarFallSeconds = 1;

  // The monster the tower aims at: firing sets it, and so does a monster that taunts the
  // tower; the tower's own search overwrites it at its next attack step.
  MonsterHandle _target;
  void setTarget(MonsterBase* monster) { _target = monster; }

  // --- the jar ---
  // The jar's health while one holds; none before it lands and after it breaks. The base's
  // isJard() reads whether it holds.
  std::unique_ptr<SecNum> _jarHealth;
  std::shared_ptr<SpriteSheetAnimation> _jarAnimation;
  // A jar is on its way down and will hold the durability when it lands.
  bool jarFalling() const { return _jarFalling; }
  int jarDurability() const { return _jarDurability; }
  // The tower stops being targetable; the jar falls for a second of battle steps, then holds
  // `durability`. The stronghold's guard tower takes none.
  void ApplyJar(int durability);
  // The jar breaks (or, still falling, never lands); its break frames play on.
  void KillJar();
  // A jarred tower's shot goes into its jar: the whole part of damage x the tower's health
  // factor x the overdrive factor x the kind's multiplier; at 0 or below the jar breaks.
  void damageJar(double damage, double overdrive = 1);
  // The jar's frame by its health against `fullDurability`: 2 below 0.3, 1 below 0.6.
  void showJarFrame(int fullDurability);
  // Each attack tick moves the break frames on; after the last the tower is targetable again.
  void tickJar();
  void TickAttack() override { tickJar(); }
  // The kind's share of a shot that reaches its jar.
  double jarMultiplier() const;

 private:
  void landJar();
  void setJarHealth(std::unique_ptr<SecNum> health);
  bool _jarFalling = false;
  int _jarDurability = 0;
  fx::TweenScope _jarTweens;
};

}  // namespace qf
