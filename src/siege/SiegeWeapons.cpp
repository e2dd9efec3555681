/*
 * Keeps the siege weapon objects and runs the one in use from activation to its end.
 * activateWeapon fires the weapon, records its id, starts a step timer when it has a duration and
 * takes one from its stock; the timer's completion calls deactivateWeapon, which clears both timer
 * and id. importWeapons fills the registered list that availableWeapon and exportWeapons read, so
 * both find nothing until it has run.
 */
#include "siege/SiegeWeapons.hpp"

#include <utility>

#include "ai/ATTACK.hpp"
#include "shell/LOGGER.hpp"
#include "shell/StepClock.hpp"
#include "siege/weapons/Decoy.hpp"
#include "siege/weapons/Jars.hpp"
#include "siege/weapons/Vacuum.hpp"

namespace qf {

using Json = value::Json;

SiegeStepTimer::SiegeStepTimer(int repeatCount, std::function<void()> onTick, std::function<void()> onComplete)
    : repeatCount_(repeatCount), onTick_(std::move(onTick)), onComplete_(std::move(onComplete)) {}

void SiegeStepTimer::start() {
  // Clears a call still pending, so a restarted timer never has two chains of ticks running.
  stop();
  schedule();
}

void SiegeStepTimer::stop() { scope_.clear(); }

void SiegeStepTimer::schedule() { StepClock::tweener().delayedCall(1.0, [this] { fire(); }, &scope_); }

void SiegeStepTimer::fire() {
  ++currentCount_;
  const bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
  // The next tick is scheduled before the handlers run, so a handler that calls stop() cancels it
  // too. With a repeat count of 3, the third call schedules nothing and runs tick, then complete.
  if (!last) schedule();
  // Either handler may stop or drop this timer: only copies are used from here on.
  auto tick = onTick_;
  auto complete = last ? onComplete_ : nullptr;
  if (tick) tick();
  if (complete) complete();
}

SiegeWeapons::State::State() {
  fixed.push_back(std::make_unique<Decoy>());
  fixed.push_back(std::make_unique<Vacuum>());
  fixed.push_back(std::make_unique<Jars>());
}

SiegeWeapon* SiegeWeapons::getWeapon(const std::string& id) {
  for (const auto& w : state().fixed)
    if (w->weaponID == id) return w.get();
  return nullptr;
}

SiegeWeapon* SiegeWeapons::activeWeapon() {
  const auto& id = state().activeWeaponID;
  return id ? getWeapon(*id) : nullptr;
}

SiegeWeapon* SiegeWeapons::availableWeapon() {
  for (SiegeWeapon* w : state().weapons)
    if (w->quantity() > 0) return w;
  return nullptr;
}

void SiegeWeapons::addCurrentWeapons(std::vector<SiegeWeapon*>& list) {
  for (const auto& w : state().fixed) list.push_back(w.get());
}

int SiegeWeapons::getTimeRemaingOnActiveWeapon() {
  const State& s = state();
  // -1 means no weapon in use, or one without a timer; a 20-second weapon after 5 ticks gives 15.
  if (!s.activeWeaponID || !s.activeWeaponTimer) return -1;
  return s.activeWeaponTimer->repeatCount() - s.activeWeaponTimer->currentCount();
}

bool SiegeWeapons::activateWeapon(const std::string& id, double x, double y) {
  SiegeWeapon* weapon = getWeapon(id);
  // A refused activation returns here, before the id, the timer and the stock are changed below.
  if (!weapon || !weapon->activate(x, y)) return false;
  State& s = state();
  s.activeWeaponID = id;
  ATTACK::Log(kLogID, "<font color=\"#0000FF\">" + weapon->logMessage() + "</font>");
  if (weapon->duration() > 0) {
    s.activeWeaponTimer = std::make_unique<SiegeStepTimer>(weapon->duration(), nullptr,
                                                           [] { SiegeWeapons::onDurationTimerComplete(); });
    s.activeWeaponTimer->start();
  }
  weapon->setQuantity(weapon->quantity() - 1);
  s.didActivatWeapon = true;
  LOGGER::Stat(Json::array({93, id, weapon->level()}));
  return true;
}

void SiegeWeapons::deactivateWeapon() {
  State& s = state();
  if (!s.activeWeaponID) return;
  // The timer's own completion may be what brought us here; it touches nothing after it.
  s.activeWeaponTimer.reset();
  if (SiegeWeapon* weapon = activeWeapon()) weapon->deactivate();
  s.activeWeaponID.reset();
}

void SiegeWeapons::cadence() {
  // Weapons that were never made have nothing to do.
  State* s = GameContext::current().find<State>();
  if (!s) return;
  for (const auto& w : s->fixed) w->cadence();
}

void SiegeWeapons::importWeapons(const value::Json& saved) {
  State& s = state();
  // These are plain pointers into fixed, which owns the weapons, so clearing the list destroys
  // none.
  s.weapons.clear();
  const bool present = saved.is_object();
  for (const auto& w : s.fixed) {
    s.weapons.push_back(w.get());
    if (!present) {
      w->setLevel(0);
    } else if (saved.contains(w->weaponID) && saved[w->weaponID].is_object()) {
      w->importVariables(saved[w->weaponID]);
    }
  }
}

value::Json SiegeWeapons::exportWeapons() {
  Json out = Json::object();
  for (SiegeWeapon* w : state().weapons)
    if (w->level() > 0) out[w->weaponID] = w->exportVariables();
  // With no weapon above level 0 the result is null, not an empty object; importWeapons reads null
  // as level 0 for each weapon.
  return out.empty() ? Json() : out;
}

}  // namespace qf
