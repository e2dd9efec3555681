/*
 * Launches tower shells and steps and recycles them through one registry held by the game context.
 * Spawn takes a shell from the pool, overwrites its flight fields and files it under an id; Tick
 * then steps the filed shells. A shell that lands or loses its target calls Remove from inside
 * that pass, which unfiles it, takes its picture off the map and returns it to the pool.
 */
#include "projectiles/PROJECTILES.hpp"

#include <algorithm>
#include <vector>

#include "platform/clips/clip_library.hpp"
#include "platform/core/random.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

namespace {

constexpr const char* kShellArt = "PROJECTILE_CLIP";

void detachPicture(ProjectileBase& shot) {
  if (shot._graphic && shot._graphic->parent()) shot._graphic->parent()->removeChild(shot._graphic);
}

}  // namespace

PROJECTILES::Registry& PROJECTILES::state() { return GameContext::current().service<Registry>(); }

PROJECTILE* PROJECTILES::Spawn(Point launch, Point aim, IAttackable* target, double maxSpeed, std::int32_t damage,
                               bool rocket, std::int32_t splash, std::int32_t splashFlags) {
  PROJECTILE* shell = PoolGet();
  if (!GLOBAL::_catchup()) {
    // A pooled shell keeps the picture it flew with: the same clip, set up anew.
    if (!shell->_graphic) shell->_graphic = clips::ClipLibrary::shared().create<Clip>(kShellArt);
    shell->_graphic->setRotation(0);
    shell->_graphic->setPosition(launch.x, launch.y);
    if (const SpritePtr& layer = MAP::_PROJECTILES()) layer->addChild(shell->_graphic);
  } else {
    // A pooled shell may still hold its last picture; without one, x() and y() answer the flight
    // position instead.
    shell->_graphic.reset();
  }
  shell->_startPoint = launch;
  shell->_targetPoint = aim;
  shell->_target = target;
  shell->_maxSpeed = maxSpeed;
  shell->_damage = damage;
  shell->_rocket = rocket;
  shell->_splash = splash;
  shell->_splashTargetFlags = splashFlags;
  shell->_tmpX = launch.x;
  shell->_tmpY = launch.y;
  shell->_xChange = shell->_yChange = 0;
  // The shell's Tick counts up before it flies, so the first step sees 5, and 5 % 5 == 0 makes it
  // aim at once. Starting from 0, it would stand still for four steps, as both changes are zero
  // here.
  shell->_frameNumber = 4;
  shell->_glaves = 0;
  if (rocket) {
    shell->_speed = maxSpeed / 2;
    shell->_rotationEasing = 25;
    if (shell->_graphic) shell->_graphic->setRotation(cosmeticRandom().nextDouble() * 360);
  } else {
    shell->_speed = maxSpeed;
    shell->_rotationEasing = 0;
  }
  shell->_startDistance = 0;
  state().file(shell);
  return shell;
}

void PROJECTILES::Tick() {
  CallTrace::note("PROJECTILES.Tick");
  state().pass([](PROJECTILE& shell) { shell.Tick(); });
}

// An id with no shell filed under it does nothing, so a repeated Remove cannot pool a shell twice.
void PROJECTILES::Remove(std::int32_t id) {
  PROJECTILE* shell = state().unfile(id);
  if (!shell) return;
  detachPicture(*shell);
  PoolSet(shell);
}

void PROJECTILES::Clear() {
  state().clear([](PROJECTILE& shell) { detachPicture(shell); });
}

void PROJECTILES::Warm(int count) {
  state().found.reserve(Targeting::kCrowdRoom);  // a splash's search
  if (GLOBAL::_catchup()) return;
  // The shells are held here until the last one is lent. Given back one by one, the same shell
  // could be lent again and fewer than `count` would get pictures.
  std::vector<PROJECTILE*> shells;
  shells.reserve(static_cast<std::size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    PROJECTILE* shell = PoolGet();
    if (!shell->_graphic) shell->_graphic = clips::ClipLibrary::shared().create<Clip>(kShellArt);
    shells.push_back(shell);
  }
  for (PROJECTILE* shell : shells) PoolSet(shell);
}

PROJECTILE* PROJECTILES::PoolGet() { return state().pool.lend(); }

void PROJECTILES::PoolSet(PROJECTILE* shell) {
  if (!shell) return;
  shell->returnToPool();
  state().pool.giveBack(shell);
}

}  // namespace qf
