/*
 * Gives four buildings their shape and connects them to the services they open. The baiter, the
 * planner and the store each publish themselves in a GLOBAL handle by two ways: Constructed when
 * building ends in play, and Setup when a loaded record has no build time left. Recycling empties
 * the handle. The announcement windows come from one table, read by showServicePopup.
 */
#include "buildings/ServiceBuildings.hpp"
#include "shell/BaseModes.hpp"

#include <array>
#include <memory>
#include <string>

#include "ai/MONSTERBAITER.hpp"
#include "buildings/BuildingBrag.hpp"
#include "radio/RADIO.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenWindows.hpp"

namespace qf {

using Json = value::Json;

namespace {


// One row per moment: the window's title and text, then the story the brag button posts.
// Levelled rows give the level as v1 to the text and the story's title, and append it to
// the story's id.
struct PopupRow {
  const char* title;
  const char* text;
  const char* feedId;
  const char* feedTitle;
  const char* feedBody;
  const char* feedPicture;
  bool levelled;
};
// The rows stand in the order of ServicePopup, whose value is the index: a new moment needs its
// row at the same place.
constexpr std::array<PopupRow, 3> kPopups = {{
    {"pop_baiterbuilt_title", "pop_baiterbuilt_body", "build-wmb", "pop_baiterbuilt_streamtitle",
     "pop_baiterbuilt_streambody", "build-monsterbaiter.png", false},
    {"pop_baitupgraded_title", "pop_baitupgraded_body", "upgrade-wmb-", "pop_baitupgraded_streamtitle",
     "pop_baitupgraded_streambody", "upgrade-monsterbaiter.png", true},
    {"pop_planner_title", "pop_planner_body", "build-yardplanner", "pop_planner_streamtitle",
     "pop_planner_body", "build-yardplanner.png", false},
}};

}  // namespace

void showServicePopup(ServicePopup which, std::int64_t level) {
  const PopupRow& row = kPopups[static_cast<std::size_t>(which)];
  const Json values = row.levelled ? Json{{"v1", level}} : Json();
  // BaiterUpgraded at level 3 posts "upgrade-wmb-3". BaiterBuilt posts "build-wmb" whatever the
  // level.
  const std::string feedId = std::string(row.feedId) + (row.levelled ? std::to_string(level) : "");
  showBuildingBrag(
      KEYS::Get(row.title), KEYS::Get(row.text, values),
      Json::array({feedId, KEYS::Get(row.feedTitle, values), KEYS::Get(row.feedBody), std::string(row.feedPicture)}));
}

// --- the wild-monster baiter ---

BUILDING19::BUILDING19() {
  _type = k_TYPE;
  _footprint = {Rect{0, 0, 80, 80}};
  _gridCost = {{Rect{0, 0, 80, 80}, 50}};
  _spoutPoint = {0, 0};
  _spoutHeight = 40;
}

void BUILDING19::Description() {
  BFOUNDATION::Description();
  // An empty cost line means the top level: the base's "fully upgraded" text stays.
  if (!_upgradeCosts.empty()) _upgradeDescription = KEYS::Get("building_baiter_upgrade_desc");
}

// Runs the raid loop on every second call. From rest the tick goes to 1 and climbs; after 40 has
// been drawn it stands at 41, and the next turn takes it to 1 while the raid runs or to 0, the
// rest cell, where it stops. The base's TickFast is not called.
void BUILDING19::TickFast() {
  int& tick = _anims[0].tick;
  // Catch-up shows the rest cell's tick and plays no sound.
  if (GLOBAL::_catchup()) {
    tick = 0;
    return;
  }
  const bool raidRuns = MONSTERBAITER::_attacking() == 1 && health() > 0;
  // The sound belongs to the start from rest, so later rounds of the same raid don't repeat it.
  if (tick == 0 && raidRuns) {
    SOUNDS::Play("wmbstart");
    tick = 1;
  }
  if (_frameNumber % 2 == 0 && tick > 0) {
    // The loop in progress always ends; a new one starts only while the raid still runs.
    if (tick > kLoopEnd) tick = raidRuns ? 1 : 0;
    AnimFrame(false);
    if (tick > 0) ++tick;
  }
  ++_frameNumber;
}

void BUILDING19::Upgraded() {
  BFOUNDATION::Upgraded();
  // Outside build mode the base's part is all that happens.
  if (!inBuildMode()) return;
  MONSTERBAITER::Update();
  showServicePopup(ServicePopup::BaiterUpgraded, _lvl.Get());
}

void BUILDING19::RecycleC() {
  GLOBAL::_bBaiter() = nullptr;
  BFOUNDATION::RecycleC();
}

void BUILDING19::Constructed() {
  BFOUNDATION::Constructed();
  GLOBAL::_bBaiter() = this;
  // The handle is set in any mode and yard, but the bait is filled and announced only in the main
  // yard in build mode.
  if (!inBuildMode() || !BASE::isMainYard()) return;
  MONSTERBAITER::Update();
  MONSTERBAITER::Fill();
  showServicePopup(ServicePopup::BaiterBuilt, _lvl.Get());
}

void BUILDING19::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  // A baiter still being built leaves the handle alone until Constructed.
  if (_countdownBuild.Get() == 0) GLOBAL::_bBaiter() = this;
}

// --- the yard planner building ---

BUILDING10::BUILDING10() {
  _type = k_TYPE;
  _footprint = {Rect{0, 0, 100, 100}};
  // The whole footprint costs 10 and the core, set in by 10 on each side, 200.
  _gridCost = {{Rect{0, 0, 100, 100}, 10}, {Rect{10, 10, 80, 80}, 200}};
  _spoutPoint = {0, -28};
  _spoutHeight = 80;
}

void BUILDING10::RecycleC() {
  GLOBAL::_bYardPlanner() = nullptr;
  BFOUNDATION::RecycleC();
}

void BUILDING10::Constructed() {
  BFOUNDATION::Constructed();
  GLOBAL::_bYardPlanner() = this;
  if (inBuildMode() && BASE::isMainYard()) showServicePopup(ServicePopup::PlannerBuilt, _lvl.Get());
}

void BUILDING10::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  if (_countdownBuild.Get() == 0) GLOBAL::_bYardPlanner() = this;
}

void BUILDING10::clear() {
  // The handle is dropped only if it still points here: another planner may have taken it since,
  // and that one must keep it.
  if (GLOBAL::_bYardPlanner() == this) GLOBAL::_bYardPlanner() = nullptr;
  BFOUNDATION::clear();
}

// --- the general store ---

BUILDING12::BUILDING12() {
  _type = k_TYPE;
  _footprint = {Rect{0, 0, 70, 70}};
  _gridCost = {{Rect{0, 0, 70, 70}, 10}, {Rect{10, 10, 50, 50}, 200}};
}

void BUILDING12::Tick(int seconds) {
  // Half health is enough: with a maximum of 1000 the store works at 500 and stops at 499. The
  // flag is set before the base's Tick, which therefore sees the current value.
  _canFunction = !isBuilding() && health() >= maxHealth() * 0.5;
  BFOUNDATION::Tick(seconds);
}

void BUILDING12::Cancel() {
  // A cancelled store must not stay reachable through the handle.
  GLOBAL::_bStore() = nullptr;
  BFOUNDATION::Cancel();
}

void BUILDING12::RecycleC() {
  GLOBAL::_bStore() = nullptr;
  BFOUNDATION::RecycleC();
}

void BUILDING12::Constructed() {
  // Set before the base's part, so whatever that reaches already finds the store.
  GLOBAL::_bStore() = this;
  BFOUNDATION::Constructed();
}

void BUILDING12::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  if (_countdownBuild.Get() <= 0) GLOBAL::_bStore() = this;
}

// --- the radio ---

BUILDING113::BUILDING113() {
  _type = k_TYPE;
  _footprint = {Rect{0, 0, 80, 80}};
  _gridCost = {{Rect{0, 0, 80, 80}, 200}};
  _spoutPoint = {0, -80};
  _spoutHeight = 100;
}

void BUILDING113::Description() {
  BFOUNDATION::Description();
  // Set after the base's Description, so this text is the one that stays.
  _recycleDescription = KEYS::Get("radio_recycledesc");
}

void BUILDING113::RecycleC() {
  BFOUNDATION::RecycleC();
  // The notices and the social link belong to the radio: they go with it.
  RADIO::MicroblogRemoveName();
  RADIO::RemoveName();
}

}  // namespace qf
