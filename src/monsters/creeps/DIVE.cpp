/*
 * Attaches the rockets component at construction when powered up, and answers a ranged attack with
 * two homing shots sent through fireHoming.
 */
#include "monsters/creeps/DIVE.hpp"

#include <cmath>
#include <memory>

#include "monsters/components/abilities/DIVERockets.hpp"
#include "monsters/creeps/KindSupport.hpp"
#include "platform/core/random.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

namespace {

constexpr double kSpread = 10;

Point missileStart(const MonsterBase& m) {
  Random& random = simulationRandom();
  // Scales the draw to an offset around zero: 0.75 gives 0.75 * 20 - 10 = 5. The x draw is its own
  // statement, so it comes before the y draw.
  const double dx = random.nextDouble() * 2 * kSpread - kSpread;
  return {m.x() + dx, m.y() + random.nextDouble() * 2 * kSpread - kSpread};
}

}  // namespace

DIVE::DIVE(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp()) addComponent(std::make_shared<DIVERockets>());
}

ITargetable* DIVE::rangedAttack(ITargetable* target) {
  ITargetable* shot = nullptr;
  for (int i = 0; i < 2; ++i) {
    const Point from = missileStart(*this);
    // Half the damage is truncated per missile: 25 sends two of 12.
    shot = fireHoming(*this, target,
                      HomingShot{.fromAtBuilding = from,
                                 .fromAtMonster = from,
                                 .speedAtBuilding = 10,
                                 .speedAtMonster = 10,
                                 .damage = std::trunc(damage() / 2),
                                 .look = "missile"});
  }
  return shot;
}

void DIVE::deathSplat() { SOUNDS::Play("monsterlanddive"); }

}  // namespace qf
