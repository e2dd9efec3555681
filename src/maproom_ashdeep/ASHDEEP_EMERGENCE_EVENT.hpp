#pragma once
// The portal's emergence in the main yard: created hidden at stage 0, introduced by the realm
// leader and risen to 1, then one stage per visit at least twelve hours after the last rise,
// up to 5; each rise shakes the yard and ends in a raid from the portal. The twelve hours and
// the event's end date are read from the device's clock and zone, not the game clock; the
// short waits are real seconds. Every build-mode yard load calls Initialize.
#include <cstdint>

#include "platform/core/calendar.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class Event;
class ASHDEEPPORTAL;

class ASHDEEP_EMERGENCE_EVENT {
 public:
  ASHDEEP_EMERGENCE_EVENT() = delete;
  static constexpr int TOWN_HALL_LEVEL_REQUIREMENT = 5;
  static constexpr const char* _LAST_LEVEL_LABEL = "lastLevel";
  static constexpr const char* _LAST_TIME_LABEL = "lastTime";
  // Local midnight starting 14 January 2012, in the device's zone.
  static constexpr LocalDateTime EVENT_END_DATE{2012, 1, 14, 0, 0, 0, 6};
  static constexpr double _MINIMUM_BASE_HEALTH = 0.1;
  static constexpr bool _SHOULD_RUN_EVENT = true;
  static constexpr double _FOCUS_DELAY = 3;
  static constexpr double _ATTACK_DELAY = 3;
  static constexpr int _SHAKE_AMOUNT = 100;
  static constexpr const char* _WARNING_KEY = "emerge_earthquake";
  static constexpr std::int64_t _intermissionDuration = 43200;
  static constexpr int _maxLevel = 5;
  // Kept for the raid windows that name the last stage.
  static constexpr int kLastLevel = _maxLevel;

  enum class Phase { none, duringEvent, postEvent };
  struct State {
    bool attackActive = false;
    bool goingToAttack = false;
    int lastLevel = 0;         // the "lastLevel" stat as the last build-mode load read it
    double currentDate = 0;    // the device's date then, seconds since 1970
    Phase phase = Phase::none;  // none until a build-mode load reaches the phase
  };
  static State& state() { return GameContext::current().service<State>(); }

  // True from the raid warning until the stage-passed window ends the round.
  static bool& isAttackActive() { return state().attackActive; }
  // Set once a rise or the first appearance was scheduled; never cleared in a run.
  static bool& isGoingToAttack() { return state().goingToAttack; }
  // The stage read at load; a rise during the visit leaves it.
  static int Lvl() { return state().lastLevel; }

  // After each yard load: sets the portal up for the event; true when it did.
  static bool Initialize();
  static bool ShouldShowPortal();
  // The event may still raise the portal here; scheduled wild raids wait while it holds.
  static bool ShouldRunEvent();
  static bool ShouldShowUpgradePopup();
  static bool IsPostEvent();
  static bool isLastDay() { return false; }
  // Twelve hours have passed since the last rise and the stage is below the last.
  static bool IsBelowMaxLevel(int stage);
  static bool ShouldUpgradePortal(int stage) { return IsBelowMaxLevel(stage); }
  static int GetLastLevelLevel() { return state().lastLevel + 1; }
  static int GetUpgradeLevel() { return isLastDay() ? _maxLevel : state().lastLevel + 1; }
  // Moves the camera to the portal once no window is in the way, then raises it.
  static void FocusOnPortal();
  // The warning's engage: panic music and the portal's raid.
  static void TriggerAttack(Event* event = nullptr);
  static void EndRound() { isAttackActive() = false; }

  // The yard keeps more than a tenth of its buildings' health (portal included).
  static bool IsYardReadyForRaid();
  // The "lastTime" stat, whole seconds, 64 bits wide.
  static std::int64_t LastTime();
  static int TownHallLevel();
  // The event's end as an instant of the device's zone.
  static double EndInstant();

 private:
  static bool gate();
  static void setUpPortal(ASHDEEPPORTAL& portal);
  static void afterFocus();
  static void raisePortal();
};

}  // namespace qf
