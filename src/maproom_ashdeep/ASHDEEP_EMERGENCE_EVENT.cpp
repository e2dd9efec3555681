#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ai/ASHDEEP_PORTAL_ATTACK.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/TownHallLevel.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/display/event.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_WARNING.hpp"
#include "yard/BASE.hpp"
#include "yard/BUILDINGOPTIONS.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {

namespace {

using Emergence = ASHDEEP_EMERGENCE_EVENT;

// The mode tests read the plain mode, so the realm yard's "ibuild" counts as "build".
bool emergenceBuildMode() { return GLOBAL::mode() == "build" || GLOBAL::mode() == "ibuild"; }

bool commonSwitches() {
  return Emergence::_SHOULD_RUN_EVENT && !GLOBAL::flagTruthy("appportal") && emergenceBuildMode() && Emergence::_maxLevel > 0 &&
         TUTORIAL::_stage() > 200;
}

// A window the camera move waits for; one a yard load took away is not in the way.
bool windowInTheWay() { return POPUPS::_open() || BUILDINGOPTIONS::shown() || BUILDINGS::shown() || STORE::shown(); }

// The delayed steps run on real seconds and outlive yard loads; each re-tests the gate.
void laterReal(double seconds, void (*step)()) { GLOBAL::tweener().delayedCall(seconds, step); }

ASHDEEPPORTAL* emergencePortal() { return dynamic_cast<ASHDEEPPORTAL*>(ASHDEEPPORTAL::building()); }

// The focus on the portal hides the bars; a raid's clean-up shows them again. A rise that
// ends without a raid shows them itself (on the own yard only: a load elsewhere sets its own).
void restoreBars() {
  if (!emergenceBuildMode()) return;
  UI2::Show("top");
  UI2::Show("bottom");
}

}  // namespace

int Emergence::TownHallLevel() { return townHallLevel(); }

double Emergence::EndInstant() { return calendar::fromLocal(GLOBAL::clock().timeZone(), EVENT_END_DATE); }

bool Emergence::IsPostEvent() { return state().currentDate > EndInstant(); }

std::int64_t Emergence::LastTime() {
  const value::Json& stats = GLOBAL::_otherStats();
  if (!stats.is_object() || !stats.contains(_LAST_TIME_LABEL)) return 0;
  const double seconds = value::toNumber(stats[_LAST_TIME_LABEL]);
  return std::isfinite(seconds) ? static_cast<std::int64_t>(std::floor(seconds)) : 0;
}

bool Emergence::IsBelowMaxLevel(int stage) {
  return state().currentDate - static_cast<double>(LastTime()) >= static_cast<double>(_intermissionDuration) &&
         stage < _maxLevel;
}

bool Emergence::gate() {
  if (!commonSwitches() || !GLOBAL::townHall()) return false;
  const State& s = state();
  switch (s.phase) {
    case Phase::duringEvent:
      return true;
    case Phase::postEvent:
      return TownHallLevel() >= TOWN_HALL_LEVEL_REQUIREMENT || s.lastLevel > 0;
    case Phase::none:
      break;
  }
  return false;
}

bool Emergence::ShouldShowPortal() { return gate() && BASE::isMainYardOrAshdeepMainYard(); }

bool Emergence::ShouldRunEvent() { return gate() && state().lastLevel < _maxLevel && BASE::isMainYard(); }

bool Emergence::ShouldShowUpgradePopup() { return commonSwitches() && BASE::isMainYardOrAshdeepMainYard(); }

bool Emergence::IsYardReadyForRaid() {
  double health = 0, maximum = 0;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    if (!b) continue;
    health += b->health();
    maximum += b->maxHealth();
  }
  const double wholeHealth = std::floor(health), wholeMaximum = std::floor(maximum);
  return wholeMaximum > 0 && wholeHealth / wholeMaximum > _MINIMUM_BASE_HEALTH;
}

bool Emergence::Initialize() {
  if (!emergenceBuildMode()) return false;
  State& s = state();
  s.lastLevel = static_cast<int>(std::clamp<std::int64_t>(GLOBAL::StatGet(_LAST_LEVEL_LABEL), 0, _maxLevel));
  s.currentDate = GLOBAL::clock().deviceSeconds();
  if (BASE::isAshdeepMainYardOrOutpost() && MAPROOM_DESCENT::DescentPassed()) {
    ASHDEEPPORTAL::AddPortal(_maxLevel);
    return false;
  }
  s.phase = IsPostEvent() ? Phase::postEvent : Phase::duringEvent;
  if (ShouldShowUpgradePopup() && GLOBAL::StatGet(ASHDEEP_EMERGENCE_POPUPS::ASHDEEP_UPGRADE_SHOWN) == 0 &&
      TownHallLevel() >= TOWN_HALL_LEVEL_REQUIREMENT) {
    // The announcement says the gate is still coming up: a player whose gate has risen, or who
    // has been down through it, is past it and only has it marked as told.
    if (s.lastLevel < _maxLevel && !MAPROOM_DESCENT::DescentPassed()) ASHDEEP_EMERGENCE_POPUPS::ShowUpgrade();
    GLOBAL::StatSet(ASHDEEP_EMERGENCE_POPUPS::ASHDEEP_UPGRADE_SHOWN, 1);
  }
  if (!ShouldShowPortal()) return false;
  if (ASHDEEPPORTAL* p = ASHDEEPPORTAL::AddPortal(s.lastLevel)) setUpPortal(*p);
  return true;
}

void Emergence::setUpPortal(ASHDEEPPORTAL& p) {
  const int stage = state().lastLevel;
  if (stage == 0) {
    p.Hide();
  } else if (stage >= _maxLevel || !ShouldUpgradePortal(stage) || !IsYardReadyForRaid()) {
    return;  // it stands at its stage
  }
  laterReal(_FOCUS_DELAY, &FocusOnPortal);
  isGoingToAttack() = true;
}

void Emergence::FocusOnPortal() {
  if (!ShouldShowPortal()) return;
  if (windowInTheWay()) {
    laterReal(1, &FocusOnPortal);
    return;
  }
  const BFOUNDATION* p = ASHDEEPPORTAL::building();
  if (!p) return;
  for (const char* part : {"top", "wmbar", "bottom"}) UI2::Hide(part);
  // During catch-up the camera stays and nothing follows.
  if (GLOBAL::_catchup()) return;
  MAP::FocusTo(p->x, p->y, 2, 0, 0, true, &afterFocus);
}

void Emergence::afterFocus() {
  if (!ShouldShowPortal()) return restoreBars();
  if (state().lastLevel != 0) return raisePortal();
  const auto dialogue = ASHDEEP_EMERGENCE_POPUPS::ShowDialogue(0);
  if (!dialogue) return raisePortal();
  auto heard = std::make_shared<ListenerId>();
  std::weak_ptr<DisplayObject> weak = dialogue;
  *heard = dialogue->addEventListener(ASHDEEP_EMERGENCE_POPUPS::EVENT_DIALOGUE_DEFAULT, [weak, heard](Event&) {
    if (auto d = weak.lock()) d->removeEventListener(*heard);
    raisePortal();
  });
}

void Emergence::raisePortal() {
  if (!ShouldShowPortal()) return restoreBars();
  ASHDEEPPORTAL* p = emergencePortal();
  if (!p) return restoreBars();
  p->Show();
  p->SetLevel(GetUpgradeLevel());
  // Stored at once, before any raid, so a reload during the raid does not rise again.
  GLOBAL::StatSet(_LAST_LEVEL_LABEL, static_cast<double>(p->_lvl.Get()), false);
  GLOBAL::StatSet(_LAST_TIME_LABEL, std::floor(state().currentDate), false);
  BASE::Save(0, false, true);
  // A yard too damaged for a raid gets none: the rise ends here.
  if (!IsYardReadyForRaid()) return restoreBars();
  UI2::Show("warning");
  if (const auto& banner = UI2::_warning()) banner->Update(KEYS::Get(_WARNING_KEY), 26);
  BASE::Shake(_SHAKE_AMOUNT);
  laterReal(_ATTACK_DELAY, [] {
    if (!ShouldShowPortal()) return restoreBars();
    isAttackActive() = true;
    ASHDEEP_EMERGENCE_POPUPS::ShowWarning(state().lastLevel);
  });
}

void Emergence::TriggerAttack(Event*) {
  SOUNDS::PlayMusic("musicpanic");
  isAttackActive() = true;
  // The raid ends as any raid on the own yard; its rating shows the stage window while the
  // attack still counts as active, and the next raid ends the usual way again.
  WMATTACK::setEnd([] {
    WMATTACK::CleanUp();
    isAttackActive() = false;
    WMATTACK::setEnd();
  });
  ASHDEEP_PORTAL_ATTACK::SpawnAttack();
}

}  // namespace qf
