// The locker's unlocks: the record taken at load, start, the per-second tick, cancel and the
// window; and the locker building.
#include <algorithm>
#include <string>

#include "buildings/BUILDING8.hpp"
#include "buildings/BuildingBrag.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/GridCosts.hpp"
#include "buildings/MonsterProduction.hpp"
#include "player/Player.hpp"
#include "platform/core/random.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "progression/QUESTS.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "windows/CREATURELOCKERPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Shared by the charge in Start and the refund in Cancel, so that both move the same resource.
constexpr int kLockerPurse = 3;

// Kinds of the loaded yard's realm: "IC..." on Ashdeep yards, the others elsewhere.
bool ofLoadedRealm(const std::string& id) {
  const bool realm = id.rfind("IC", 0) == 0;
  return BASE::isAshdeepMainYardOrOutpost() ? realm : !realm;
}

// A missing field or an entry that is no object reads as 0. As a state "t" that is neither running
// (1) nor unlocked (2).
std::int64_t entryNumber(const Json& entry, const char* field) {
  return entry.is_object() && entry.contains(field) ? value::toInt64(entry[field]) : 0;
}

// Without a registered locker the level is 0, so Start refuses every kind whose row asks for level
// 1 or more.
int lockerLevel() {
  BFOUNDATION* locker = GLOBAL::_bLocker();
  return locker ? static_cast<int>(locker->_lvl.Get()) : 0;
}

// The unlock time in words; its seconds only under a minute.
std::string unlockTimeText(int seconds) {
  return GLOBAL::ToTime(seconds, false, true, true, seconds < 60);
}

void unlockStartedPopup(const std::string& id, const CreatureRow& row) {
  const std::string name = production::kindName(id);
  std::vector<YardWindow::Button> buttons;
  // Here the first stream text only decides whether the brag button appears; the title and body
  // come from keys shared by all kinds.
  if (!row.stream[0].empty())
    buttons.push_back(production::feedButton(Json::array({"unlock-start",
                                                          KEYS::Get("mon_unlockstart", Json{{"v1", name}, {"v2", name}}),
                                                          KEYS::Get("mon_unlockstart_streambody", Json{{"v1", name}}),
                                                          row.stream[2], 0})));
  buttons.push_back({KEYS::Get("btn_speedup"), true, [] {
                       // The popup queue moves on before the store opens.
                       POPUPS::Next();
                       STORE::SpeedUp("SP4");
                     }});
  production::pushMonsterPopup(KEYS::Get("pop_unlock_start", Json{{"v1", name}, {"v2", unlockTimeText(row.time)}}),
                               id + "-150.png", std::move(buttons));
}

void unlockCompletePopup(const std::string& id, const CreatureRow* row) {
  const std::string name = production::kindName(id);
  std::vector<YardWindow::Button> buttons;
  if (row && !row->stream[0].empty()) {
    // A row without a picture of its own falls back to one built from the kind's number: "C12"
    // gives "quests/monster12.v2.png".
    const std::string picture = row->stream[2].empty()
                                    ? "quests/monster" + std::to_string(CREATURELOCKER::kindNumber(id)) + ".v2.png"
                                    : row->stream[2];
    buttons.push_back(production::feedButton(Json::array(
        {"unlock-end", KEYS::Get(row->stream[0]), row->stream[1].empty() ? "" : KEYS::Get(row->stream[1]), picture, 0})));
  }
  production::pushMonsterPopup(
      KEYS::Get("pop_unlock_complete",
                Json{{"v1", name}, {"v2", production::buildingName(GLOBAL::_bHatchery(), 13)}}),
      id + "-150.png", std::move(buttons));
}

// Turns a running entry into an unlocked one and tells the rest of the game. The quest check comes
// last, when the entry already reads as unlocked and no unlock is marked as running.
void finishUnlock(const std::string& id) {
  Json& data = CREATURELOCKER::_lockerData();
  // The whole entry is replaced, so the start and end times go and runningUnlock no longer finds
  // the kind.
  data[id] = Json{{"t", 2}};
  if (const auto& player = GLOBAL::player()) player->m_upgrades[id] = AcademyRecord{};
  ACHIEVEMENTS::Check("unlock_monster", 1);
  production::stat(10, id);
  // Outside build mode the unlock still completes in full, just without the popup.
  if (inBuildMode()) unlockCompletePopup(id, CREATURELOCKER::_creatures().find(id));
  CREATURELOCKER::Update();
  CREATURELOCKER::_unlocking().clear();
  QUESTS::Check();
}

}  // namespace

bool CREATURELOCKER::isUnlocked(const std::string& id) {
  const Json& data = _lockerData();
  // A running unlock has an entry too, so being in the record is not enough: only state 2 counts.
  return data.is_object() && data.contains(id) && entryNumber(data[id], "t") == 2;
}

void CREATURELOCKER::Data(const Json& record) {
  Json data = record.is_object() ? record : Json::object();
  // Written over whatever the record says of this kind, so even an empty or unusable record leaves
  // one kind unlocked.
  data[getFirstCreatureID()] = Json{{"t", 2}};
  if (data.contains("C100")) {
    // An entry under "C100" replaces one already held under "C12".
    data["C12"] = data["C100"];
    data.erase("C100");
  }
  // Has to be stored before the loop below, since isUnlocked reads the stored record and not this
  // local copy.
  _lockerData() = std::move(data);
  if (!inBuildMode()) return;
  const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
  const int last = ashdeep ? NUM_ICREEP_TYPE : NUM_CREEP_TYPE;
  // Starts at 2 because the first kind was unlocked above and would prove nothing. One hit is
  // enough, so the achievement check runs at most once per load.
  for (int n = 2; n <= last; ++n) {
    if (isUnlocked((ashdeep ? "IC" : "C") + std::to_string(n))) {
      ACHIEVEMENTS::Check("unlock_monster", 1);
      return;
    }
  }
}

// The checks run from free to costly: the price is charged last, so no refusal can follow a
// payment. A kind that already has an entry, running or unlocked, and an id the table lacks are
// refused without a message.
bool CREATURELOCKER::Start(const std::string& id) {
  Json& data = _lockerData();
  if (data.contains(id)) return false;
  if (!_unlocking().empty()) {
    GLOBAL::Message(KEYS::Get("mon_alreadyunlocking"), KEYS::Get("btn_speedup"),
                    [](const Json&) { STORE::ShowB(3, 0, {"SP1", "SP2", "SP3", "SP4"}); });
    return false;
  }
  const CreatureRow* row = _creatures().find(id);
  if (!row) return false;
  if (lockerLevel() < row->level) {
    GLOBAL::Message(KEYS::Get("mon_upgradelocker",
                              Json{{"v1", production::buildingName(GLOBAL::_bLocker(), 8)}, {"v2", row->level}}));
    return false;
  }
  // A kind priced at 0 skips the charge altogether; otherwise a charge of 0 means the price could
  // not be paid.
  if (row->resource > 0 && BASE::Charge(kLockerPurse, row->resource) == 0) {
    const bool ashdeep = BASE::isAshdeepMainYardOrOutpost();
    const std::vector<std::string> packs =
        ashdeep ? std::vector<std::string>{"BR31I", "BR32I", "BR33I"} : std::vector<std::string>{"BR31", "BR32", "BR33"};
    // The pack list is captured by copy because the button can be pressed after this function has
    // returned.
    GLOBAL::Message(KEYS::Get(ashdeep ? "mon_needsulfur" : "mon_needputty"), KEYS::Get("btn_openstore"),
                    [packs](const Json&) { STORE::ShowB(2, 0.8, packs); });
    return false;
  }
  const std::int64_t now = GLOBAL::Timestamp();
  // The end is stored as a game time, not as a remaining span: started at 1000 with a time of 300,
  // the entry holds s 1000 and e 1300. It is written before the save so that the save carries it.
  data[id] = Json{{"t", 1}, {"s", now}, {"e", now + row->time}};
  _unlocking() = id;
  BASE::Save();
  production::stat(9, id);
  unlockStartedPopup(id, *row);
  return true;
}

// A running entry of the other realm is passed over, so while this yard is loaded it neither
// advances nor blocks a new unlock.
std::string CREATURELOCKER::runningUnlock() {
  const Json& data = _lockerData();
  if (data.is_object())
    for (const auto& [id, entry] : data.items())
      if (ofLoadedRealm(id) && entryNumber(entry, "t") == 1) return id;
  return "";
}

void CREATURELOCKER::Tick() {
  CallTrace::note("CREATURELOCKER.Tick");
  Json& data = _lockerData();
  std::string& unlocking = _unlocking();
  // Read again from the record on every tick, so a record newly taken by Data needs no separate
  // step to resume its unlock.
  unlocking = runningUnlock();
  if (!unlocking.empty()) {
    Json& entry = data[unlocking];
    // Moving the end 4 seconds closer, on top of the second that passed, makes each tick count
    // five. With e 110 at time 100, the tick at 101 sets e to 106 and the tick at 102 sets it to
    // 102, which finishes the unlock.
    if (GLOBAL::_lockerOverdrive() > 0) entry["e"] = entryNumber(entry, "e") - 4;
    // Passed as a copy because finishUnlock clears `_unlocking`, the very string this reference
    // names.
    if (entryNumber(entry, "e") - GLOBAL::Timestamp() <= 0) finishUnlock(std::string(unlocking));
  }
  if (const auto& window = _mc()) window->Tick();
}

void CREATURELOCKER::Cancel() {
  std::string& unlocking = _unlocking();
  if (!unlocking.empty()) {
    const CreatureRow* row = _creatures().find(unlocking);
    // Removing the entry drops all progress and lets Start accept the kind again. It comes before
    // the clear below, which empties the string used as the key.
    _lockerData().erase(unlocking);
    if (row) BASE::Fund(kLockerPurse, row->resource);
    unlocking.clear();
  }
  Update();
  BASE::Save();
}

void CREATURELOCKER::Update() {
  if (const auto& window = _mc()) window->Update();
}

// --- the locker building ---

BUILDING8::BUILDING8() {
  _footprint = {Rect{0, 0, 100, 100}};
  _gridCost = squareGridCost(100);
  _frameCounter = static_cast<int>(cosmeticRandom().range(0, 5));
}

int BUILDING8::tickLimit() const {
  std::int64_t limit = BFOUNDATION::tickLimit();
  // From the record, not `_unlocking`: the first catch-up step comes before the first tick.
  const std::string id = CREATURELOCKER::runningUnlock();
  const Json& data = CREATURELOCKER::_lockerData();
  // A catch-up step ends where the running unlock does (under the overdrive every second
  // counts five, so the steps stay one second long).
  if (!id.empty()) {
    if (GLOBAL::_lockerOverdrive() > 0) return 1;
    // The floor of 1 keeps a step from being zero or negative when the end has already passed.
    // With 90 seconds left and a base limit of 600, the step is 90.
    limit = std::min(limit, std::max<std::int64_t>(entryNumber(data[id], "e") - GLOBAL::Timestamp(), 1));
  }
  return static_cast<int>(limit);
}

void BUILDING8::TickFast() {
  BFOUNDATION::TickFast();
  // The frames follow `_unlocking`, which Start, Tick and Cancel keep in step with the record, so
  // the record is not searched here.
  production::workingFrame(*this, _frameCounter, !CREATURELOCKER::_unlocking().empty());
}

void BUILDING8::Constructed() {
  BFOUNDATION::Constructed();
  // Registered before the early return, so that the locker is known in every mode and yard; only
  // the brag is limited.
  GLOBAL::_bLocker() = this;
  if (!inBuildMode() || !BASE::isMainYard()) return;
  showBuildingBrag(KEYS::Get("pop_clocbuilt_title"), "",
                   Json::array({"build-ml", KEYS::Get("pop_clocbuilt_streamtitle"),
                                KEYS::Get("pop_clocbuilt_streambody"), "build-monsterlocker.png"}));
}

void BUILDING8::Upgraded() {
  BFOUNDATION::Upgraded();
  if (!inBuildMode() || !BASE::isMainYard()) return;
  // Read after the base call, so the texts show the level as the base leaves it.
  const std::int64_t level = _lvl.Get();
  showBuildingBrag(KEYS::Get("cloc_popupgrade_ta"), KEYS::Get("cloc_popupgrade_tb", Json{{"v1", level}}),
                   Json::array({"upgrade-ml-", KEYS::Get("cloc_upgrade_streamtitle", Json{{"v1", level}}),
                                KEYS::Get("cloc_upgrade_streambody"), "upgrade-monsterlocker.png"}));
}

void BUILDING8::Cancel() {
  // The registration is dropped only if it points at this building, so cancelling another one
  // leaves the registered locker in place.
  if (GLOBAL::_bLocker().is(this)) GLOBAL::_bLocker() = nullptr;
  BFOUNDATION::Cancel();
}

// A running unlock has to finish or be cancelled before the locker can be upgraded.
bool BUILDING8::Upgrade() {
  const std::string& id = CREATURELOCKER::_unlocking();
  if (!id.empty()) {
    GLOBAL::Message(KEYS::Get("cloc_err_cantupgrade", Json{{"v1", production::kindName(id)}}));
    return false;
  }
  return BFOUNDATION::Upgrade();
}

void BUILDING8::Recycle() {
  const std::string& id = CREATURELOCKER::_unlocking();
  if (id.empty()) {
    BFOUNDATION::Recycle();
    return;
  }
  // The message can outlive the building, so the callback holds a handle and does nothing if the
  // building is gone by then.
  BuildingHandle self(this);
  GLOBAL::Message(KEYS::Get("cloc_err_cantrecycle", Json{{"v1", production::kindName(id)}}),
                  KEYS::Get("msg_recyclebuilding_btn"), [self](const Json&) {
                    if (BFOUNDATION* b = self.get()) b->RecycleB();
                  });
}

void BUILDING8::RecycleB() {
  // Cancelling first refunds the price and removes the running entry, which would otherwise stay
  // in the record without a locker.
  if (!CREATURELOCKER::_unlocking().empty()) CREATURELOCKER::Cancel();
  BFOUNDATION::RecycleB();
}

void BUILDING8::RecycleC() {
  if (GLOBAL::_bLocker().is(this)) GLOBAL::_bLocker() = nullptr;
  BFOUNDATION::RecycleC();
}

void BUILDING8::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  // A locker still under construction is not registered here; Constructed does that when it is
  // done, and until then lockerLevel does not see it.
  if (_countdownBuild.Get() <= 0) GLOBAL::_bLocker() = this;
}

}  // namespace qf
