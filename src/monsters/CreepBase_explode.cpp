// Exploding creeps: an attacker's blast at its target, a defender's blasts at its target and
// at its death, and the powered-up eye's jump with its wider air burst.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "effects/EFFECTS.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CreepBase.hpp"
#include "pathing/PATHING.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/ease.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/StepClock.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// Reach values: buildings in flat units, monsters in screen units, both squared.
constexpr double kBuildingReach = 3600;
// Compared with squared distances, so 900 is a reach of 30 units, 8100 below is 90 and 3600 is 60.
constexpr double kTargetReach = 900;
constexpr double kGuardReach = 8100;
constexpr double kChampionReach = 3600;
// The defender's blasts, flat units.
constexpr double kDefenderBlastRadius = 90;
// Plain distances, unlike the squared reaches above. airburst multiplies them by the burst factor,
// except in its second defending query, and squares the result only when attacking.
constexpr double kAirBuildingReach = 60, kAirMonsterReach = 90;
constexpr double kJumpSeconds = 0.4;
constexpr double kFlyingChampionShare = 0.01;
constexpr double kOverdrive = 1.25;

double truncatedWhole(double v) { return value::toInt32(v); }

// The burst factor of a power-up level.
double burstFactor(int level) { return 1.1 + 0.1 * level; }

// The blast origin: the creep's flat point, moved up and left by 5.
Point blastOrigin(const CreepBase& c) {
  // The shifted flat point is used only for distances to buildings. Distances to monsters are
  // taken between the unconverted _tmpPoint values.
  const Point p = PATHING::FromISO(*c._tmpPoint);
  return {p.x - 5, p.y - 5};
}

// The centre of a building's footprint, flat.
Point blastPoint(const BFOUNDATION& b) {
  const Point p = PATHING::FromISO(Point{b.x(), b.y()});
  return {p.x + b._middle, p.y + b._middle};
}

bool blastProof(const BFOUNDATION& b) { return b._class == "decoration" || b._class == "enemy"; }

// Decides which bystanders an attacker's blast may hurt. The creep's own target and the champion
// are handled apart from this test.
bool guarding(const MonsterBase& m) { return m._behaviour == Behaviour::Defend || m._behaviour == Behaviour::Bunker; }

// The share of a blast at a squared distance inside a squared reach.
double falloff(double reach, double d) { return (reach - d) / reach; }

void logAndScorch(const CreepBase& c) {
  ATTACK::Log("creep" + c._id, "<font color=\"#0000FF\">" + KEYS::Get("attack_log_eyera") + "</font>");
  EFFECTS::Scorch(*c._tmpPoint, 0);
}

// One list is shared by every defending blast, so records hold only until the next clear. Each
// query must be preceded by a clear and its records used before the next one.
TargetsInRange& blastScratch() {
  static TargetsInRange list = targetsWithRoom(Targeting::kCrowdRoom);
  return list;
}

// The defending burst's rule for one query: the first record takes the full factor, the
// others less with their distance.
void burstOn(const TargetsInRange& records, double damage, double k, double reach, double factor) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    MonsterBase* m = records[i].monster.get();
    if (!m) continue;
    // Here dist is weighed against the plain reach, not a squared one. With k 1, reach 108 and
    // dist 27 a later record's share is 0.75, while record 0 gets 1 whatever its distance.
    const double share = i == 0 ? k : k * (reach - records[i].dist) / reach;
    // Monsters lose health through a negative amount, whereas buildings are passed a positive one.
    m->modifyHealth(-(damage * share * factor * m->_damageMult));
  }
}

// A defender's plain blast: linear damage over 90 flat units to the monsters of the flags
// around it, and a scorch mark.
void blastAround(CreepBase& c, std::int32_t flags) {
  // Leaves the creep's own health alone, so a caller that wants it spent has to set that itself.
  TargetsInRange& records = blastScratch();
  records.clear();
  Targeting::getCreepsInRange(records, kDefenderBlastRadius, *c._tmpPoint, flags);
  Targeting::DealLinearAEDamage(*c._tmpPoint, kDefenderBlastRadius, c.damage(), records);
  EFFECTS::Scorch(*c._tmpPoint, 0);
}

}  // namespace

// Returns the creep's full damage once the ground blast has run, not the sum dealt, and 0 when a
// jump has taken the blast over.
double CreepBase::explode() {
  if (_creatureID == "C5" && poweredUp() && !_jumpingUp) startAirburstJump();
  // Also true right after a jump without a graphic, where airburst has already run, so the ground
  // blast can't follow it.
  if (_jumpingUp) return 0;
  const double dmg = damage();
  const Point origin = blastOrigin(*this);
  double amount = 0;
  for (const auto& [key, b] : BASE::_buildingsAll()) {
    (void)key;
    if (!b || blastProof(*b) || b->health() <= 0) continue;
    const double d = GLOBAL::QuickDistanceSquared(origin, blastPoint(*b));
    // The strict comparison keeps the falloff above zero. At a squared distance of 900 the share
    // is (3600 - 900) / 3600 = 0.75, so 100 damage becomes 75.
    if (d < kBuildingReach) amount += b->modifyHealth(value::roundHalfUp(dmg * falloff(kBuildingReach, d)), this);
  }
  MonsterBase* target = _targetCreep.get();
  // The target takes the whole damage with no falloff, provided it is within 30 units.
  if (target && GLOBAL::QuickDistanceSquared(*_tmpPoint, *target->_tmpPoint) < kTargetReach) amount += target->modifyHealth(-dmg);
  for (const auto& [id, m] : CREATURES::_creatures()) {
    (void)id;
    // Skipping the target keeps this loop from hitting it a second time. Flying guards are out of
    // reach of a ground blast, though airburst does hit them.
    if (!m || m == target || !guarding(*m) || m->_movement == Movement::Fly) continue;
    const double d = GLOBAL::QuickDistanceSquared(*_tmpPoint, *m->_tmpPoint);
    if (d < kGuardReach) amount += m->modifyHealth(-truncatedWhole(dmg * m->_damageMult * falloff(kGuardReach, d)));
  }
  if (MonsterBase* champion = CREATURES::_guardian()) {
    const double d = GLOBAL::QuickDistanceSquared(*_tmpPoint, *champion->_tmpPoint);
    if (d < kChampionReach) amount += champion->modifyHealth(-truncatedWhole(dmg * falloff(kChampionReach, d)));
  }
  // The sum serves only this test: a blast that changed nothing is neither logged nor marked on
  // the ground.
  if (amount != 0) logAndScorch(*this);
  // The creep is used up even when nothing was in reach.
  setHealth(0);
  return dmg;
}

void CreepBase::startAirburstJump() {
  // Set before anything else because explode, defenderBlast and deathBlast all read it to choose
  // the air burst over the ground blast.
  _jumpingUp = true;
  // With no graphic there is nothing to animate, so the burst happens at once.
  if (!_graphicMC) {
    airburst();
    return;
  }
  // Level 1 rises 40, and each further level adds 20, so level 3 rises 80.
  const double height = 40 + 20 * (powerUpLevel() - 1);
  fx::TweenOptions options;
  options.scope = &tweens;
  options.overwrite = fx::Overwrite::None;
  options.ease = fx::ease::sineOut;
  options.onComplete = [this] {
    // The creep may have died or been cleared during the 0.4 seconds of the jump, and then the
    // landing must not burst.
    if (!_dead && !m_isCleared) airburst();
  };
  StepClock::tweener().to(
      _graphicMC, kJumpSeconds,
      {fx::prop(_graphicMC, "y", &DisplayObject::y, &DisplayObject::setY, _graphicMC->y() - height)}, options);
}

void CreepBase::airburst() {
  // The end of the jump, defenderBlast and deathBlast can all lead here. The flag lets only the
  // first of them deal damage.
  if (burst_) return;
  burst_ = true;
  const double dmg = damage();
  const double F = burstFactor(powerUpLevel());
  if (_behaviour == Behaviour::Attack) {
    // The reach is scaled and made whole before squaring. At level 1 the factor is 1.2, so 60
    // becomes 72 and is squared to 5184.
    const double buildingReach = std::pow(truncatedWhole(kAirBuildingReach * F), 2);
    BFOUNDATION* targetBuilding = _targetBuilding.get();
    // The target building takes full scaled damage without a distance check, which is why the loop
    // below passes over it.
    if (targetBuilding) targetBuilding->modifyHealth(dmg * F, this);
    const Point origin = blastOrigin(*this);
    for (const auto& [key, b] : BASE::_buildingsAll()) {
      (void)key;
      if (!b || b == targetBuilding || blastProof(*b) || b->_class == "trap") continue;
      const double d = GLOBAL::QuickDistanceSquared(origin, blastPoint(*b));
      if (d < buildingReach) b->modifyHealth(truncatedWhole(dmg * F * falloff(buildingReach, d)), this);
    }
    // At level 1 this is 90 * 1.2 = 108, squared to 11664.
    const double monsterReach = std::pow(truncatedWhole(kAirMonsterReach * F), 2);
    MonsterBase* target = _targetCreep.get();
    if (target && GLOBAL::QuickDistanceSquared(*_tmpPoint, *target->_tmpPoint) < monsterReach) target->modifyHealth(-(dmg * F));
    for (const auto& [id, m] : CREATURES::_creatures()) {
      (void)id;
      if (!m || m == target || !guarding(*m)) continue;
      const double d = std::trunc(GLOBAL::QuickDistanceSquared(*_tmpPoint, *m->_tmpPoint));
      if (d < monsterReach) m->modifyHealth(-truncatedWhole(dmg * F * m->_damageMult * falloff(monsterReach, d)));
    }
    MonsterBase* champion = CREATURES::_guardian();
    // A champion that is the target was already hit above, and one that isn't defending is spared.
    if (champion && champion != target && champion->_behaviour == Behaviour::Defend) {
      const double d = GLOBAL::QuickDistanceSquared(*_tmpPoint, *champion->_tmpPoint);
      // A flying champion takes a hundredth of the usual factor: 0.012 of the damage at level 1
      // instead of 1.2, before falloff.
      const double f = champion->_movement == Movement::Fly ? kFlyingChampionShare * F : F;
      if (d < monsterReach) champion->modifyHealth(-truncatedWhole(dmg * f * falloff(monsterReach, d)));
    }
    logAndScorch(*this);
    setHealth(0);
    return;
  }
  // The boost lasts until the clock passes the stored overdrive time, and applies only to the
  // defending burst.
  const double boost = GLOBAL::_monsterOverdrive().Get() >= GLOBAL::Timestamp() ? kOverdrive : 1;
  TargetsInRange& records = blastScratch();
  // Left unsquared because getCreepsInRange and burstOn are both given a plain distance.
  const double groundReach = truncatedWhole(kAirMonsterReach * F);
  records.clear();
  Targeting::getCreepsInRange(records, groundReach, *_tmpPoint, Targeting::getOldStyleTargets(-1));
  burstOn(records, dmg, boost, groundReach, F);
  records.clear();
  Targeting::getCreepsInRange(records, kAirMonsterReach, *_tmpPoint, Targeting::getOldStyleTargets(2));
  // The second query keeps the unscaled 90 and a smaller k. At level 1 that is 0.2, or 0.25 with
  // overdrive, still multiplied by F in burstOn.
  burstOn(records, dmg, (0.1 * powerUpLevel() + 0.1) * boost, kAirMonsterReach, F);
  releaseHomeBunker();
  setHealth(0);
}

void CreepBase::defenderBlast() {
  if (_jumpingUp) {
    // airburst zeroes the health and, for a defender, releases the home bunker itself, so nothing
    // is left to do here.
    airburst();
    return;
  }
  blastAround(*this, Targeting::getEnemyFlag(*this) | Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_INVISIBLE);
  setHealth(0);
  releaseHomeBunker();
}

// Unlike defenderBlast, the plain branch neither sets health nor releases the bunker, and it
// queries with a different set of flags.
void CreepBase::deathBlast() {
  if (_jumpingUp)
    airburst();
  else
    blastAround(*this, Targeting::getOldStyleTargets(-1));
}

}  // namespace qf
