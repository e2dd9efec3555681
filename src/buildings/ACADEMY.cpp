/*
 * Runs monster training and the academy building that hosts it. A training lives in two places:
 * the player's record for the kind holds level, end time and duration, and the building's
 * _upgrading holds the kind's id. Starting sets both, and cancelling or finishing clears both, so
 * a change to one path must keep them in step. Tick() finishes what is due and then refreshes the
 * window, while the building's tickLimit() keeps a catch-up step from running past an end time.
 */
#include "buildings/ACADEMY.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "buildings/BuildingBrag.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/MonsterProduction.hpp"
#include "monsters/CREEPS.hpp"
#include "player/Player.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/POPUPS.hpp"
#include "ui/WindowShown.hpp"
#include "windows/ACADEMYPOPUP.hpp"
#include "yard/BASE.hpp"
#include "shell/TimeInText.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr int kAcademyPurse = 3;

// Null while there is no player, so callers check it before use.
std::map<std::string, AcademyRecord, std::less<>>* academyRecords() {
  const auto& player = GLOBAL::player();
  return player ? &player->m_upgrades : nullptr;
}

// The first academy building training the kind.
BUILDING26* trainerOf(const std::string& id) {
  for (BUILDING26* b : InstanceManager::getInstancesByClass<BUILDING26>())
    if (b && b->_upgrading == id) return b;
  return nullptr;
}

// The training step of a level: its price and seconds, none past the last.
const TrainingStep* stepAt(const CreatureRow* row, int level) {
  // Level 1 reads entry 0, the step from level 1 to 2. With five entries, level 5 reads the last
  // one and level 6 gets none.
  if (!row || level < 1 || level > static_cast<int>(row->trainingCosts.size())) return nullptr;
  return &row->trainingCosts[static_cast<std::size_t>(level - 1)];
}

// Needs a record whose time is set. It names the level being trained for, one above the current,
// and never shows less than zero seconds left.
std::string trainingStatus(const AcademyRecord& r) {
  const double left = static_cast<double>(std::max<std::int64_t>(*r.time - GLOBAL::Timestamp(), 0));
  return KEYS::Get("acad_err_trainingstatus", Json{{"v1", r.level + 1}, {"v2", ToTimeInText(left)}});
}

}  // namespace

void ACADEMY::PushCompletePopup(const std::string& id) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  const std::string name = production::kindName(id);
  const std::string titleKey = BASE::isAshdeepMainYardOrOutpost() ? "acad_stream_title_ash" : "acad_stream_title";
  const std::string picture = row ? row->stream[2] : "";
  YardWindow::Button feed{KEYS::Get("btn_warnyourfriends"), true, [id, name, titleKey, picture] {
                            // The level as it is when the player shares it.
                            const auto* records = academyRecords();
                            const int level = records && records->contains(id) ? records->find(id)->second.level : 1;
                            GLOBAL::CallJS("sendFeed", Json::array({"academy-training",
                                                                    KEYS::Get(titleKey, Json{{"v1", name}, {"v2", level}}),
                                                                    KEYS::Get("acad_stream_description"), picture, 0}));
                            POPUPS::Next();
                          }};
  production::pushMonsterPopup(KEYS::Get("acad_pop_complete", Json{{"v1", name}}), id + "-150.png", {feed});
}

// Checks whether the kind can be trained and, unless testOnly is set, pays and starts. The first
// failing check decides the message, so their order matters. Even a test adds a record for a kind
// that has none, because the lookup uses [].
ACADEMY::UpgradeResult ACADEMY::StartMonsterUpgrade(const std::string& id, bool testOnly) {
  UpgradeResult result;
  auto* records = academyRecords();
  if (!records) return {true, "", ""};
  AcademyRecord& r = (*records)[id];
  result.status = KEYS::Get("acad_status_level", Json{{"v1", r.level}});
  auto fail = [&result](const std::string& message, const std::string& status) {
    result.error = true;
    result.errorMessage = message;
    result.status = status;
    return result;
  };
  BFOUNDATION* academy = _building();
  if (!academy || !academy->_upgrading.empty()) {
    result.error = true;
    result.errorMessage = KEYS::Get("acad_err_busy");
    // When the asked kind is itself in training, its remaining time replaces the plain level as
    // status.
    if (r.time) result.status = trainingStatus(r);
    return result;
  }
  // The end time belongs to the player's record, so this also stops a kind that another academy is
  // training.
  if (r.time) return fail(KEYS::Get("acad_err_training", Json{{"v1", r.level + 1}}), trainingStatus(r));
  if (!CREATURELOCKER::isUnlocked(id)) return fail(KEYS::Get("acad_err_locked"), KEYS::Get("acad_err_locked"));
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  const std::string fully = KEYS::Get("acad_err_fullytrained");
  const std::string fullyStatus = KEYS::Get("acad_err_lfullytrained", Json{{"v1", r.level}});
  if (!row || r.level >= row->highestLevel()) return fail(fully, fullyStatus);
  // An academy trains a kind up to one level above its own: at academy level 2, a level 2 monster
  // may go to 3, but a level 3 one is refused. In an Ashdeep yard, a monster at level 4 or more is
  // reported as fully trained rather than asking for a better academy.
  if (r.level > academy->_lvl.Get()) {
    if (BASE::isAshdeepMainYardOrOutpost() && r.level >= 4) return fail(fully, fullyStatus);
    return fail(KEYS::Get("acad_err_upgrade"), KEYS::Get("acad_err_upgrade"));
  }
  const TrainingStep* step = stepAt(row, r.level);
  // This call only tries the price; the real charge comes after the testOnly return, so a test
  // costs nothing.
  if (!step || BASE::Charge(kAcademyPurse, step->price, true) <= 0) {
    const std::string key = BASE::isAshdeepMainYardOrOutpost() ? "acad_err_sulfur" : "acad_err_putty";
    return fail(KEYS::Get(key), KEYS::Get(key));
  }
  if (testOnly) return result;
  BASE::Charge(kAcademyPurse, step->price);
  // The end is stored as an absolute time: started at 1000 with 600 seconds, it is due at 1600.
  r.time = GLOBAL::Timestamp() + step->seconds;
  r.duration = step->seconds;
  academy->_upgrading = id;
  BASE::Save();
  production::stat(11, id, Json::array({r.level + 1}));
  return result;
}

void ACADEMY::CancelMonsterUpgrade(const std::string& id) {
  auto* records = academyRecords();
  if (!records || !records->contains(id)) return;
  AcademyRecord& r = records->find(id)->second;
  // A training that ended while the confirmation was open has nothing left to refund.
  if (!r.time) return;
  r.time.reset();
  r.duration.reset();
  if (BUILDING26* b = trainerOf(id)) b->_upgrading.clear();
  // The level rises only on finishing, so it still points to the step that was paid for, and the
  // refund equals the price.
  if (const TrainingStep* step = stepAt(CREATURELOCKER::_creatures().find(id), r.level))
    BASE::Fund(kAcademyPurse, step->price);
  BASE::Save();
}

void ACADEMY::FinishMonsterUpgrade(const std::string& id) {
  auto* records = academyRecords();
  if (!records || !records->contains(id)) return;
  AcademyRecord& r = records->find(id)->second;
  r.time.reset();
  r.duration.reset();
  // Raised before the roster, the statistics and the popup, which all use the new level.
  ++r.level;
  // The roster's maximum follows the level; monsters already held keep their health.
  if (MonsterData* held = GLOBAL::player()->monsterListByID(id)) held->level(r.level);
  const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
  if (row) {
    const std::vector<double>* prices = row->statList("cResource");
    // Reported once the level reaches the last index of the price list: with six prices, at level
    // 5. The id loses its first character, so C12 is sent as 12.
    if (prices && r.level == static_cast<int>(prices->size()) - 1) LOGGER::PortalStat(Json::array({5, id.substr(1)}));
  }
  if (BUILDING26* b = trainerOf(id)) b->_upgrading.clear();
  production::stat(12, id, Json::array({r.level}));
  if (inBuildMode()) PushCompletePopup(id);
}

void ACADEMY::Tick() {
  CallTrace::note("ACADEMY.Tick");
  if (auto* records = academyRecords()) {
    const std::int64_t now = GLOBAL::Timestamp();
    // Due ids are copied out first, so finishing a training doesn't change records while the loop
    // walks them.
    std::vector<std::string> due;
    for (const auto& [id, r] : *records)
      if (r.time && *r.time <= now) due.push_back(id);
    for (const std::string& id : due) FinishMonsterUpgrade(id);
  }
  Update();
}

// Returns the largest int64 when nothing is training, and zero or less when a training is already
// due; callers must handle both.
std::int64_t ACADEMY::secondsToNextFinish() {
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  if (auto* records = academyRecords())
    for (const auto& [id, r] : *records)
      if (r.time) next = std::min(next, *r.time - GLOBAL::Timestamp());
  return next;
}

void ACADEMY::Show(BFOUNDATION* building) {
  WindowState& s = state();
  // A window that is still open is kept, so a second call neither replaces it nor changes the
  // building it belongs to.
  if (stillOpen(s.open, {s.window.get()})) return;
  s.open = true;
  s.building = building;
  s.window = ACADEMYPOPUP::create();
  production::showWindow(s.window);
}

bool ACADEMY::shown() { return openOnTheLayers(state().open, state().window.get()); }

void ACADEMY::Hide() {
  WindowState& s = state();
  if (!s.open) return;
  // Cleared before the window is hidden, so a nested Hide() returns at once.
  s.open = false;
  production::hideWindow(s.window);
  s.window = nullptr;
}

void ACADEMY::Update() {
  if (const auto& window = _mc()) window->Update();
}

// --- the academy building ---

BUILDING26::BUILDING26() {
  _footprint = {BASE::isAshdeepMainYardOrOutpost() ? Rect{0, 0, 80, 80} : Rect{0, 0, 100, 100}};
  _gridCost = squareGridCost(100);
}

int BUILDING26::tickLimit() const {
  std::int64_t limit = BFOUNDATION::tickLimit();
  // A catch-up step ends where a training does, so it finishes at its own time (the end
  // times are the player's, whichever academy trains).
  const std::int64_t next = ACADEMY::secondsToNextFinish();
  // With a base limit of 60 and a training due in 25 seconds, the step is 25. An overdue training
  // would give zero or less, so the step is held to at least 1.
  if (next != std::numeric_limits<std::int64_t>::max()) limit = std::min(limit, std::max<std::int64_t>(next, 1));
  return static_cast<int>(limit);
}

void BUILDING26::Click(Event* event) {
  if (auto* records = academyRecords(); records && !_upgrading.empty()) {
    auto it = records->find(_upgrading);
    // Drops an id whose record no longer has an end time, so a training that is over doesn't leave
    // this academy marked busy.
    if (it != records->end() && !it->second.time) _upgrading.clear();
  }
  // Set before the base class handles the click, so the current kind is already known by then; it
  // is empty when the academy is idle.
  ACADEMY::_monsterID() = _upgrading;
  BFOUNDATION::Click(event);
}

void BUILDING26::TickFast() {
  BFOUNDATION::TickFast();
  if (!_upgrading.empty() && GLOBAL::_render() && !isBuilding() && !isUpgrading() && _animLoaded) {
    const bool overdrive = GLOBAL::_lockerOverdrive() > 0;
    const bool calm = inBuildMode() && CREEPS::_creepCount() == 0;
    // In build mode with no creeps about, the animation steps every third tick, or every tick
    // under overdrive. Otherwise it steps every tenth tick, with overdrive adding every fourth.
    if ((calm && (_frameCounter % 3 == 0 || overdrive)) || _frameCounter % 10 == 0 ||
        (overdrive && _frameCounter % 4 == 0))
      AnimFrame();
  }
  // Counts every tick, animated or not, so the rhythm doesn't depend on when training began.
  ++_frameCounter;
}

void BUILDING26::Constructed() {
  BFOUNDATION::Constructed();
  // Registers the academy in every mode; only the announcement below is limited to building in the
  // main yard.
  GLOBAL::_bAcademy() = this;
  if (!inBuildMode() || !BASE::isMainYard()) return;
  showBuildingBrag(KEYS::Get("pop_acadbuilt_title"), KEYS::Get("pop_acadbuilt_body"),
                   Json::array({"academy-construct", KEYS::Get("pop_acadbuilt_streamtitle"),
                                KEYS::Get("pop_acadbuilt_streambody"), "build-academy.png"}));
}

bool BUILDING26::Upgrade() {
  // An upgrade is refused during training, before the base class can start anything.
  if (!_upgrading.empty()) {
    GLOBAL::Message(KEYS::Get("acad_err_cantupgrade"));
    return false;
  }
  return BFOUNDATION::Upgrade();
}

void BUILDING26::Recycle() {
  if (!_upgrading.empty()) {
    GLOBAL::Message(KEYS::Get("acad_err_cantrecycle"));
    return;
  }
  // Cleared only if it points here, so recycling one academy leaves another's registration alone.
  if (GLOBAL::_bAcademy().is(this)) GLOBAL::_bAcademy() = nullptr;
  BFOUNDATION::Recycle();
}

// Unlike Recycle(), this doesn't check for a running training.
void BUILDING26::RecycleC() {
  if (GLOBAL::_bAcademy().is(this)) GLOBAL::_bAcademy() = nullptr;
  BFOUNDATION::RecycleC();
}

void BUILDING26::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  // Emptied first, so a record without a text "upg" leaves the academy idle.
  _upgrading.clear();
  if (record.contains("upg") && record["upg"].is_string()) {
    _upgrading = record["upg"].get<std::string>();
    // A stored C100 is read as C12, and Export() then writes C12.
    if (_upgrading == "C100") _upgrading = "C12";
  }
  // An academy still under construction isn't registered here; Constructed() does that when it is
  // done.
  if (_countdownBuild.Get() <= 0) GLOBAL::_bAcademy() = this;
}

std::optional<BFOUNDATION::Json> BUILDING26::Export() {
  std::optional<Json> record = BFOUNDATION::Export();
  // Written only during training; Setup() reads a missing key as idle.
  if (record && !_upgrading.empty()) (*record)["upg"] = _upgrading;
  return record;
}

}  // namespace qf
