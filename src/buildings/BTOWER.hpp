#pragma once
// The base of every tower: combat stats by level, the monsters a kind searches for, the fire
// countdown in battle steps, the target search with its priority, the damage factor every
// kind applies, the jar a siege drop puts over a tower, the turret's turn, the range ellipse
// of build mode and the brag window after an upgrade. The kind's Fire makes the shot.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/RangeEllipse.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/timers.hpp"
#include "platform/fx/tween.hpp"
#include "shell/utils/SecNum.hpp"

namespace qf {

namespace catalogue {
struct StatLevel;
}
class IMapRoomCell;
class Shape;
class SpriteSheetAnimation;

class BTOWER : public BFOUNDATION {
  QF_REGISTRY_CLASS(BTOWER, BFOUNDATION)

 public:
  static constexpr double kJarDropHeight = 300;
  static constexpr double kJarFallSeconds = 1;
  // Steps from a search to the next shot, and one more for every 15 attackers beyond 150.
  static constexpr int kSearchDelay = 30;
  static constexpr int kCrowd = 150, kCrowdStep = 15;

  // One current target: the monster, its yard distance and yard position at the search.
  struct TargetCreep {
    MonsterHandle creep;
    double dist = 0;
    Point position;
  };

  BTOWER();
  ~BTOWER() override;

  // The mode of monsters a tower type searches for (-1 ground and invisible, 0 ground, 1
  // ground and flying, 2 flying); 0 for a type the table does not name.
  static int targetFlyerMode(int type);
  // On a second-generation outpost, a cell of height 100 and more scales the range by its
  // height over the average altitude.
  static int AdjustTowerRange(const IMapRoomCell* cell, int range);
  // A random element (the cosmetic stream: only sounds pick from lists).
  static std::string GetRandomString(const std::vector<std::string>& list);

  // --- stats ---
  // The stats of the current level (a level past the rows reads the last, with a log line);
  // the fire countdown restarts at the rate.
  virtual void Props();

  // --- battle state ---
  TargetsInRange creeps;                  // the last search's result, sorted
  std::vector<TargetCreep> _targetCreeps;  // at most _maxTargets of it
  bool _hasTargets = false;
  int _priority = 1;  // 1 nearest, 2 farthest, 3 most health, 4 least health
  int _retarget = 0;
  int _fireTick = 0;
  bool _targetVacuum = false;
  int _maxTargets = 1;
  int _top = 0;  // the muzzle's height over the clip origin
  int _frameNumber = 0;
  int _animTick = 0;  // the turret frame (0 to 31)

  // The monster the tower aims at: firing sets it, and so does a monster that taunts the
  // tower; the tower's own search overwrites it at its next attack step.
  MonsterHandle _target;
  void setTarget(MonsterBase* monster) { _target = monster; }

  // Alive, and not building, upgrading or fortifying.
  bool canAttack() const;
  // The vacuum's hose is out, within range of the tower, and the kind may aim at it.
  bool canShootVacuumHose() const;
  // One of the targets is still within range of the footprint's centre.
  bool targetInRange() const;
  // The search: `max` targets of the kind's flags in range, by `priority`; a search that
  // finds nothing keeps the old list and only clears _hasTargets.
  void FindTargets(int max, int priority);
  // The whole part of damage x health factor x overdrive factor.
  int shotDamage() const;
  double healthFactor() const;
  static double overdriveFactor();
  // The muzzle: the clip position raised by _top.
  Point muzzle() const;
  // Turns the turret toward the first target (or the town hall while aiming at the hose).
  void Rotate();

  // The step of battle: the countdown, the search and the shots; then the jar.
  void TickAttack() override;
  // The shot at a monster or the hose; the base sets the target and the jar's crack frame.
  virtual void Fire(IAttackable* target);
  // The kind's once-a-frame work (stages, fading, culls), run once per two-step run of the
  // battle cadence, so a fight ends the same at any frame rate; the catch-up runs none.
  virtual void CadenceTick() {}

  // --- building life ---
  void Place(Event* event = nullptr) override;
  void Setup(const Json& record) override;
  void Constructed() override;
  void Upgraded() override;
  void RecycleC() override;
  void Cancel() override;
  void Description() override;
  void Over(Event& event) override;
  void Out(Event& event) override;
  // Draws the range ellipse and lets it grow in.
  void RangeIndicator();
  const std::shared_ptr<Shape>& rangeGraphic() const { return _rangeEllipse.graphic(); }
  void clear() override;

  // --- the jar ---
  // The jar's health while one holds; none before it lands and after it breaks. The base's
  // isJard() reads whether it holds.
  std::unique_ptr<SecNum> _jarHealth;
  std::shared_ptr<SpriteSheetAnimation> _jarAnimation;
  // A jar is on its way down and will hold the durability when it lands.
  bool jarFalling() const { return _jarFalling; }
  int jarDurability() const { return _jarDurability; }
  // The tower stops being targetable; the jar falls for a second of battle steps, then holds
  // the jars' durability. The stronghold's guard tower takes none.
  void ApplyJar(int durability);
  void JarLanded();
  // The jar's crack frame by its health against the durability.
  void UpdateJar();
  void TickJar();
  void RemoveJar();
  // The jar breaks (or, still falling, never lands); its break frames play on.
  void KillJar();
  // A jarred tower's shot goes into its jar: the whole part of damage x the tower's health
  // factor x the overdrive factor x the kind's multiplier; at 0 or below the jar breaks.
  void damageJar(double damage, double overdrive = 1);
  // The kind's share of a shot that reaches its jar.
  double jarMultiplier() const;

 protected:
  // The turning kinds draw the aim frame without advancing it.
  void drawTurretFrame();
  // The brag window's picture by type.
  virtual std::string bragPicture() const;
  // The range a stat row gives at the yard's cell (second-generation outposts).
  static int rangeHere(int range);
  // The upgrade lines of the building window: range, damage per second, splash.
  std::string upgradeLines(int level) const;
  // The stat rows of a level and of the next one; none at the last level or past the rows.
  std::pair<const catalogue::StatLevel*, const catalogue::StatLevel*> levelAndNextRows(int level) const;
  // The kind's shot sound (softer while jarred); a jarred tower's shot goes into its jar by
  // the kind's share, and then true.
  bool shotSoundAndJar(const std::string& sound);
  // The kinds' own window lines: range and damage, each when the next level raises it.
  std::string increaseLines(int level) const;
  // The turret frame toward the first target: the angle from the footprint's corner point
  // (35, 35) in whole degrees, plus `offset`, over `degreesPerFrame`; -1 without a target.
  int targetFacing(double offset, double degreesPerFrame) const;

 private:
  const catalogue::StatLevel* statRow(int level) const;
  int crowdDelay() const;
  void search();
  void setJarHealth(std::unique_ptr<SecNum> health);
  void showBrag();
  bool _jarFalling = false;
  int _jarDurability = 0;
  fx::TweenScope _jarTweens;
  RangeEllipse _rangeEllipse;
};

}  // namespace qf
