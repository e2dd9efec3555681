/*
 * Runs timed power-ups of monster kinds against a fixed price catalogue. A start takes the putty
 * and sets the kind, level and finish time; Tick compares that time with the clock and, once it is
 * reached, writes the level into the player's record. Cancelling pays the putty back, while the
 * instant path skips the timer and is paid in credits. The kind and the finish time together say
 * whether a power-up runs, and Setup and Export carry them through the save with the level. The
 * catalogue is filled by SetProps, so before that every price reads 0.
 */
#include "buildings/MONSTERLAB.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/BuildingBrag.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/GridCosts.hpp"
#include "buildings/MonsterProduction.hpp"
#include "platform/core/reader.hpp"
#include "player/Player.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "ui/WindowShown.hpp"
#include "windows/MONSTERLABPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// The resource number under which BASE::Charge takes the putty and gives it back.
constexpr int kLabPurse = 3;
constexpr std::int64_t kHour = 3600;

// One row: its keys follow the ability's stem ("bolt" gives "lab_boltname", ...).
MONSTERLAB::PowerupRow powerupRow(const std::string& stem, const std::string& streamStem, int order,
                                  const std::string& ability, const std::string& picture,
                                  std::array<std::pair<std::int64_t, std::int64_t>, 3> costs,
                                  std::array<double, 3> effect) {
  MONSTERLAB::PowerupRow row;
  row.name = "lab_" + stem + "name";
  row.order = order;
  row.description = "lab_" + stem + "desc";
  row.upgrade_description = "lab_" + stem + "desc_u";
  row.ability = ability;
  row.stream = {"lab_" + streamStem + "stream", "lab_" + streamStem + "stream_unlock",
                "lab_" + streamStem + "stream_upgrade"};
  row.streampic = picture;
  // The catalogue is written in hours and kept in seconds: 24 becomes 86400.
  for (auto& c : costs) c.second *= kHour;
  row.costs = costs;
  row.effect = effect;
  return row;
}

// The map sorts its ids as strings, C11 ahead of C3, so each row carries its place from 1 to 10 in
// its order field.
MONSTERLAB::Catalogue powerupCatalogue() {
  return {
      {"C3", powerupRow("bolt", "bolt", 1, "Blink Range", "lab_bolt.png", {{{48000, 24}, {72000, 24}, {108000, 24}}}, {150, 300, 450})},
      {"C4", powerupRow("fink", "fink", 2, "Extra Target(s)", "lab_fink5.png", {{{96000, 30}, {128000, 30}, {144000, 30}}}, {1, 2, 3})},
      {"C7", powerupRow("bandito", "bandito", 3, "Whirlwind", "lab_bandito.png",
                        {{{1000000, 32}, {1500000, 32}, {2000000, 32}}}, {1, 1.5, 2})},
      {"C8", powerupRow("fang", "fang", 4, "Venom Damage", "lab_fang5.png", {{{2000000, 36}, {3000000, 36}, {4500000, 36}}},
                        {0.1, 0.2, 0.3})},
      {"C5", powerupRow("eyera", "eyera", 5, "Airburst Bonus", "lab_eyera5.png",
                        {{{3560000, 48}, {4120000, 54}, {5120000, 60}}}, {0.2, 0.3, 0.4})},
      {"C9", powerupRow("brain", "brain", 6, "s Cloak Delay", "lab_brain.png", {{{3000000, 48}, {4500000, 48}, {6000000, 48}}},
                        {0, 4, 8})},
      {"C11", powerupRow("projectx", "projx", 7, "Acid Damage", "lab_projectx.png",
                         {{{8000000, 72}, {12000000, 72}, {18000000, 72}}}, {1, 2, 3})},
      {"C12", powerupRow("dive", "dive", 10, "Rocket Range", "lab_dive.png",
                         {{{15000000, 144}, {22500000, 144}, {33750000, 144}}}, {140, 180, 220})},
      {"C13", powerupRow("wormzer", "worm", 8, "Splash Damage", "lab_wormzer.png",
                         {{{10000000, 96}, {15000000, 96}, {22500000, 96}}}, {1, 2, 3})},
      {"C14", powerupRow("teratorn", "tera", 9, "Fireball Bounces", "lab_teratorn.png",
                         {{{12000000, 120}, {18000000, 120}, {27000000, 120}}}, {1, 2, 3})},
  };
}

// The result points into the catalogue itself, so don't hold it across SetProps, which replaces
// the map. Null means an unknown kind or a level outside 1 to 3.
const std::pair<std::int64_t, std::int64_t>* costAt(const std::string& id, int level) {
  const MONSTERLAB::Catalogue& rows = MONSTERLAB::_powerupProps();
  auto it = rows.find(id);
  if (it == rows.end() || level < 1 || level > 3) return nullptr;
  // Levels count from 1 and the array from 0: level 3 of C3 reads costs[2], 108000 putty and 86400
  // seconds.
  return &it->second.costs[static_cast<std::size_t>(level - 1)];
}

// Searching with find leaves the player's records untouched, where indexing would add one for an
// unknown id.
AcademyRecord* labRecordOf(const std::string& id) {
  const auto& player = GLOBAL::player();
  if (!player) return nullptr;
  auto it = player->m_upgrades.find(id);
  return it == player->m_upgrades.end() ? nullptr : &it->second;
}

std::string abilityName(const std::string& id) {
  auto it = MONSTERLAB::_powerupProps().find(id);
  return it == MONSTERLAB::_powerupProps().end() ? "" : KEYS::Get(it->second.name);
}

}  // namespace

// Null when the handle yields nothing or a building of another class, so test the result.
MONSTERLAB* MONSTERLAB::lab() { return dynamic_cast<MONSTERLAB*>(GLOBAL::_bLab().get()); }

MONSTERLAB::MONSTERLAB() {
  _footprint = {Rect{0, 0, 100, 100}};
  _gridCost = squareGridCost(100);
}

// --- prices ---

std::int64_t MONSTERLAB::GetPuttyCost(const std::string& id, int level) {
  const auto* c = costAt(id, level);
  // An unknown kind or level gives 0, not an error, and GetTimeCost does the same.
  return c ? c->first : 0;
}

std::int64_t MONSTERLAB::GetTimeCost(const std::string& id, int level) {
  const auto* c = costAt(id, level);
  return c ? c->second : 0;
}

std::int64_t MONSTERLAB::GetRadudCost(const std::string& id, int level) {
  const double putty = static_cast<double>(GetPuttyCost(id, level));
  // The store's price for the time plus a putty part that grows far slower than the putty: 48000
  // halves to 24000, whose root is about 154.9, and that to the power 0.75 is about 43.9, rounded
  // up to 44.
  return STORE::GetTimeCost(static_cast<double>(GetTimeCost(id, level)), false) +
         static_cast<std::int64_t>(std::ceil(std::pow(std::sqrt(putty / 2), 0.75)));
}

// --- power-ups ---

MONSTERLAB::PowerupCheck MONSTERLAB::CanPowerup(const std::string& id, int level) const {
  // The first failing check names the reason, so the order decides which message is given when
  // several apply.
  const AcademyRecord* r = labRecordOf(id);
  if (!r) return {true, "Not Unlocked"};
  if (r->powerup.value_or(0) >= 3) return {true, "Fully Powered Up"};
  if (level > _lvl.Get()) return {true, "Upgrade Monster Lab"};
  if (!CREATURELOCKER::isUnlocked(id)) return {true, "Not Unlocked"};
  // Training must be one level ahead of the power-up: level 1 needs a record at level 2, and level
  // 3 needs level 4.
  if (r->level < level + 1) return {true, "Needs Training"};
  // The true flag makes this a trial charge; StartMonsterPowerup charges again without it to take
  // the putty.
  if (BASE::Charge(kLabPurse, static_cast<double>(GetPuttyCost(id, level)), true) <= 0)
    return {true, KEYS::Get("acad_err_putty")};
  return {};
}

void MONSTERLAB::StartMonsterPowerup(const std::string& id, int level) {
  // One power-up at a time: a second start would overwrite the paid one.
  if (powering() || CanPowerup(id, level).error) return;
  BASE::Charge(kLabPurse, static_cast<double>(GetPuttyCost(id, level)));
  _upgrading = id;
  // An absolute time, not a countdown: level 1 of C3 ends 86400 seconds after the present
  // timestamp.
  _upgradeFinishTime = GLOBAL::Timestamp() + GetTimeCost(id, level);
  _upgradeLevel = level;
  // Saved only after the charge and all three fields are set, so the payment and the power-up it
  // bought go into the same save.
  BASE::Save();
  production::stat(49, id, Json::array({level}));
}

void MONSTERLAB::showPowerupPopup(const std::string& id, int level) {
  auto it = _powerupProps().find(id);
  if (it == _powerupProps().end()) return;
  const PowerupRow& row = it->second;
  const std::string ability = KEYS::Get(row.name);
  // Level 1 is told as an unlock and names the ability; levels 2 and 3 use the upgrade text with
  // the level number.
  const std::string body =
      level == 1 ? KEYS::Get(row.stream[1], Json{{"v1", ability}}) : KEYS::Get(row.stream[2], Json{{"v1", level}});
  production::pushMonsterPopup(
      "<b>" + KEYS::Get("lab_powerup_complete", Json{{"v1", ability}, {"v2", level}}) + "</b>", id + "-LAB-150.png",
      {production::feedButton(Json::array({"lab-powerup", KEYS::Get(row.stream[0]), body, row.streampic, 0}))});
  _streamUpgradeCache = id;
}

void MONSTERLAB::FinishMonsterPowerup() {
  // A copy, because _upgrading is cleared below while the window still needs the id.
  const std::string id = _upgrading;
  _upgradeFinishTime = 0;
  if (AcademyRecord* r = labRecordOf(id)) r->powerup = _upgradeLevel;
  production::stat(50, id, Json::array({_upgradeLevel}));
  // The level is stored in every mode, but the popup appears only in build mode.
  if (inBuildMode()) showPowerupPopup(id, _upgradeLevel);
  _upgrading.clear();
  if (const auto& window = _mcPopup()) window->Setup(id);
  BASE::Save();
}

void MONSTERLAB::CancelMonsterPowerup() {
  if (!powering()) return;
  BuildingHandle self(this);
  GLOBAL::Message(KEYS::Get("lab_confirmcancel",
                            Json{{"v1", production::kindName(_upgrading)}, {"v2", abilityName(_upgrading)}}),
                  KEYS::Get("lab_confirmcancel_btn"), [self](const Json&) {
                    // The answer comes later, when the building may be gone, so the callback goes
                    // through the handle and does nothing if the cast gives null.
                    if (auto* lab = dynamic_cast<MONSTERLAB*>(self.get())) lab->CancelMonsterPowerupB();
                  });
}

void MONSTERLAB::CancelMonsterPowerupB() {
  // If the power-up ended while the question stood open, the id is empty, its price is 0 and no
  // putty is returned.
  const std::string id = _upgrading;
  // A negative charge: the whole putty comes back, past the cap if need be.
  BASE::Charge(kLabPurse, -static_cast<double>(GetPuttyCost(id, _upgradeLevel)));
  // Cleared only after the refund, which is priced from the kind and level.
  _upgrading.clear();
  _upgradeLevel = 0;
  _upgradeFinishTime = 0;
  if (const auto& window = _mcPopup()) window->Setup(id);
  BASE::Save();
}

void MONSTERLAB::InstantMonsterPowerup(const std::string& id, int level) {
  // The level is granted before the purchase is recorded: while one still waits, a second
  // would be refused after the grant.
  if (BASE::purchasePending()) return;
  const std::int64_t price = GetRadudCost(id, level);
  if (BASE::_credits().Get() < price) {
    POPUPS::DisplayGetRadud();
    return;
  }
  const auto& player = GLOBAL::player();
  if (!player) return;
  // Indexing adds a record when the player has none for this kind.
  player->m_upgrades[id].powerup = level;
  // A power-up running for another kind keeps its level and goes on.
  const bool runningOther = powering() && _upgrading != id;
  if (!runningOther) _upgradeLevel = level;
  production::stat(48, id, Json::array({level}));
  if (inBuildMode()) showPowerupPopup(id, level);
  // Clearing the kind is enough to stop a timed power-up of this same kind, since powering() needs
  // both kind and time. With C3 running and C4 bought, C3 stays.
  if (!runningOther) _upgrading.clear();
  BASE::Purchase("IPU", price, "monsterlab");
}

// --- the window ---

void MONSTERLAB::Show() {
  Statics& s = statics();
  if (stillOpen(s.open, {s.window.get()})) return;
  s.open = true;
  s.window = MONSTERLABPOPUP::create();
  production::showWindow(s.window);
}

void MONSTERLAB::Hide() {
  Statics& s = statics();
  // hideWindow takes off a blocker on each call, so a second Hide must stop here.
  if (!s.open) return;
  s.open = false;
  production::hideWindow(s.window);
  s.window = nullptr;
}

// --- the building ---

void MONSTERLAB::SetProps() {
  BFOUNDATION::SetProps();
  _powerupProps() = powerupCatalogue();
}

void MONSTERLAB::Click(Event* event) {
  // A kind without a finish time is not running, as when a record held "upg" but no "upt"; it is
  // dropped before the click is handled.
  if (!_upgrading.empty() && _upgradeFinishTime <= 0) _upgrading.clear();
  BFOUNDATION::Click(event);
}

// With 40 seconds left and a base limit of 300 the step is 40; an overdue power-up gives 1, never
// 0 or less.
int MONSTERLAB::tickLimit() const {
  std::int64_t limit = BFOUNDATION::tickLimit();
  // A catch-up step ends where the power-up does, so it finishes at its own time.
  if (powering()) limit = std::min(limit, std::max<std::int64_t>(_upgradeFinishTime - GLOBAL::Timestamp(), 1));
  return static_cast<int>(limit);
}

void MONSTERLAB::Tick(int seconds) {
  BFOUNDATION::Tick(seconds);
  // At or past the time, since a tick may land beyond it.
  if (powering() && GLOBAL::Timestamp() >= _upgradeFinishTime) FinishMonsterPowerup();
  if (const auto& window = _mcPopup()) window->Tick();
}

void MONSTERLAB::TickFast() {
  BFOUNDATION::TickFast();
  production::workingFrame(*this, _frameCounter, powering());
}

void MONSTERLAB::Constructed() {
  BFOUNDATION::Constructed();
  // Registered ahead of the early return, so the lab is known in every mode and yard.
  GLOBAL::_bLab() = this;
  if (!inBuildMode() || !BASE::isMainYard()) return;
  showBuildingBrag(KEYS::Get("pop_labbuilt_title"), KEYS::Get("pop_labbuilt_body"),
                   Json::array({"monsterlab-construct", KEYS::Get("pop_labbuilt_streamtitle"),
                                KEYS::Get("pop_labbuilt_streambody"), "build-monsterlab.png"}));
}

bool MONSTERLAB::Upgrade() {
  if (powering()) {
    GLOBAL::Message(KEYS::Get("lab_err_cantupgrade"));
    return false;
  }
  return BFOUNDATION::Upgrade();
}

void MONSTERLAB::Recycle() {
  if (powering()) {
    GLOBAL::Message(KEYS::Get("lab_err_cantrecycle"));
    return;
  }
  BFOUNDATION::Recycle();
}

void MONSTERLAB::RecycleC() {
  // Another lab may hold the registration, and recycling this one must not remove it.
  if (GLOBAL::_bLab().is(this)) GLOBAL::_bLab() = nullptr;
  BFOUNDATION::RecycleC();
}

void MONSTERLAB::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  const value::Reader r(record);
  // The type is tested first because get throws on a value that is not a string.
  if (record.contains("upg") && record["upg"].is_string()) _upgrading = record["upg"].get<std::string>();
  if (record.contains("upt")) _upgradeFinishTime = r.whole("upt");
  if (record.contains("upl")) _upgradeLevel = r.int32("upl");
  // A lab still under construction is left unregistered until Constructed runs.
  if (_countdownBuild.Get() <= 0) GLOBAL::_bLab() = this;
}

std::optional<BFOUNDATION::Json> MONSTERLAB::Export() {
  std::optional<Json> record = BFOUNDATION::Export();
  if (!record) return record;
  // Fields at their defaults are left out, and Setup keeps its defaults for absent keys.
  if (!_upgrading.empty()) (*record)["upg"] = _upgrading;
  if (_upgradeFinishTime > 0) (*record)["upt"] = _upgradeFinishTime;
  if (_upgradeLevel != 0) (*record)["upl"] = _upgradeLevel;
  return record;
}

}  // namespace qf
