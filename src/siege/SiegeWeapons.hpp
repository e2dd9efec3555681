#pragma once
// The siege weapon registry: the three weapon objects (made once, kept across yard loads),
// the stock the last home load registered, the one weapon in use and its duration timer.
// The timer counts battle steps, 80 to its second, so a weapon's span is the same at any
// frame rate and in the catch-up.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.hpp"
#include "platform/fx/tween.hpp"
#include "shell/GameContext.hpp"
#include "siege/SiegeWeapon.hpp"

namespace qf {

// A repeating one-second timer on the battle-step clock.
class SiegeStepTimer {
 public:
  SiegeStepTimer(int repeatCount, std::function<void()> onTick, std::function<void()> onComplete);
  ~SiegeStepTimer() { stop(); }
  SiegeStepTimer(const SiegeStepTimer&) = delete;
  SiegeStepTimer& operator=(const SiegeStepTimer&) = delete;
  void start();
  void stop();
  int repeatCount() const { return repeatCount_; }  // 0 repeats until stopped
  int currentCount() const { return currentCount_; }

 private:
  void schedule();
  void fire();
  int repeatCount_ = 0, currentCount_ = 0;
  std::function<void()> onTick_, onComplete_;
  fx::TweenScope scope_;
};

class SiegeWeapons {
 public:
  SiegeWeapons() = delete;
  static constexpr const char* kLogID = "siegeWeaponActivation";

  struct State {
    State();
    std::vector<std::unique_ptr<SiegeWeapon>> fixed;  // decoy, vacuum, jars
    std::vector<SiegeWeapon*> weapons;                // as the last importWeapons registered them
    std::optional<std::string> activeWeaponID;
    std::unique_ptr<SiegeStepTimer> activeWeaponTimer;
    bool didActivatWeapon = false;
  };
  static State& state() { return GameContext::current().service<State>(); }

  static SiegeWeapon* getWeapon(const std::string& id);
  static SiegeWeapon* activeWeapon();
  static const std::optional<std::string>& activeWeaponID() { return state().activeWeaponID; }
  static SiegeWeapon* availableWeapon();
  static void addCurrentWeapons(std::vector<SiegeWeapon*>& list);
  static int getTimeRemaingOnActiveWeapon();
  static bool didActivatWeapon() { return state().didActivatWeapon; }

  static bool activateWeapon(const std::string& id, double x = 0, double y = 0);
  static void onDurationTimerComplete() { deactivateWeapon(); }
  static void deactivateWeapon();
  // Every weapon's once-a-frame work (a decoy's pull, a hose's loot), on the battle cadence:
  // a decoy's blast and a hose's rise go on after the weapon has ended.
  static void cadence();

  // The stock record of a save: null, or {id: {level, quantity}} of the weapons above level 0.
  static void importWeapons(const value::Json& saved);
  static value::Json exportWeapons();
};

}  // namespace qf
