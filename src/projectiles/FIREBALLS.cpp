/*
 * Launches, steps and retires shots, keeping those in flight filed by id and reusing finished ones
 * from a pool. Both spawn calls go through launchShot, which borrows a shot, gives it the common
 * launch values and files it; they then add the target, splash and bounces. A shot that ends goes
 * through Remove, which takes it out of the file, off its layer and back to the pool. File and
 * pool belong to the state of the current GameContext.
 */
#include "projectiles/FIREBALLS.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/debug/Console.hpp"
#include "siege/weapons/Vacuum.hpp"

namespace qf {

namespace {

// Takes a shot in the look from the pool and files it, its picture on the projectile layer.
FIREBALL* launchShot(Point from, std::int32_t damage, double maxSpeed, std::string_view look, IAttackable* source) {
  // Set before PoolGet, which takes no argument and reads the look from here for Setup.
  FIREBALLS::_type().assign(look.empty() ? FIREBALL::TYPE_FIREBALL : look);
  FIREBALL* shot = FIREBALLS::PoolGet();
  shot->_startPoint = from;
  shot->_tmpX = from.x;
  shot->_tmpY = from.y;
  shot->_maxSpeed = maxSpeed;
  shot->_speed = maxSpeed;
  shot->_damage = damage;
  shot->_source = source;
  // Zero damage also shows the heal ball.
  shot->showFrame(damage > 0 ? FIREBALL::k_FRAME_FIREBALL : FIREBALL::k_FRAME_HEAL);
  if (shot->_graphic) {
    shot->_graphic->setPosition(from.x, from.y);
    if (!GLOBAL::_catchup())
      if (const SpritePtr& layer = MAP::_PROJECTILES()) layer->addChild(shot->_graphic);
  }
  if (!source) Console::warning("you created a fireball with no source");
  FIREBALLS::state().file(shot);
  return shot;
}

}  // namespace

FIREBALLS::State& FIREBALLS::state() { return GameContext::current().service<State>(); }

FIREBALL* FIREBALLS::Spawn(Point from, Point /*aim*/, BFOUNDATION* building, double maxSpeed, std::int32_t damage,
                           std::int32_t splash, std::int32_t glaves, std::string_view look, IAttackable* source) {
  FIREBALL* shot = launchShot(from, damage, maxSpeed, look, source);
  shot->_targetType = FIREBALL::k_TARGET_BUILDING;
  shot->_targetBuilding = building;
  // The aim argument is ignored; without a building the shot's target point is its own start.
  shot->_targetPoint = building ? FIREBALL::buildingAimPoint(*building) : from;
  shot->_splash = splash;
  shot->_glaves = glaves;
  return shot;
}

FIREBALL* FIREBALLS::Spawn2(Point from, Point aim, IAttackable* target, double maxSpeed, std::int32_t damage,
                            std::int32_t splash, std::string_view look, std::int32_t targetType, IAttackable* source) {
  FIREBALL* shot = launchShot(from, damage, maxSpeed, look, source);
  VacuumHose* hose = Vacuum::getHose();
  // A target that is the hose, while its _vacuum is set, overrides the targetType passed in.
  const bool atHose = target && hose && target == hose && hose->_vacuum;
  shot->_targetType = atHose ? FIREBALL::k_TARGET_HOSE : targetType;
  shot->_targetPoint = aim;
  shot->_targetCreep = target;
  // Noted at launch, once _targetCreep is set, so that Tick can tell a monster that has since
  // gone, whose last place is still flown to, from one that was never there, which ends the shot.
  shot->setHadCreepTarget(shot->_targetCreep.monster() != nullptr);
  // Only a shot at a monster on the ground splashes.
  const MonsterBase* monster = shot->_targetCreep.monster();
  shot->_splash = monster && monster->_movement != Movement::Fly ? splash : 0;
  shot->_glaves = 0;
  return shot;
}

void FIREBALLS::Tick() {
  CallTrace::note("FIREBALLS.Tick");
  state().pass([](FIREBALL& shot) { shot.Tick(); });
}

void FIREBALLS::Remove(std::int32_t id) {
  // An id that is no longer filed yields null, so a second Remove does nothing and the shot is not
  // pooled twice.
  FIREBALL* shot = state().unfile(id);
  if (!shot) return;
  // A magma shot's picture keeps its glow in the pool, for its next flight.
  if (shot->_graphic && shot->_graphic->parent()) shot->_graphic->parent()->removeChild(shot->_graphic);
  PoolSet(shot);
}

void FIREBALLS::Clear() {
  state().clear([](FIREBALL& shot) {
    if (shot._graphic && shot._graphic->parent()) shot._graphic->parent()->removeChild(shot._graphic);
  });
}

FIREBALL* FIREBALLS::PoolGet() {
  FIREBALL* shot = state().pool.lend();
  shot->resetForFlight();
  shot->Setup(_type());
  return shot;
}

void FIREBALLS::PoolSet(FIREBALL* shot) {
  if (!shot) return;
  shot->returnToPool();
  state().pool.giveBack(shot);
}

}  // namespace qf
