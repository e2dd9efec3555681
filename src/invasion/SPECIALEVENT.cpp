/*
 * Runs the event from its clock to its rewards. Each tick derives the phase from game time, lets
 * the phase watcher announce a new one, carries out an ordered retreat and sends the next group
 * when it is due. A round starts with the first group sent at once; after that a position in the
 * wave and a due time, both in the shared state, say what comes next. Ending a round moves the
 * saved progress on only when it was won, and clears what the groups had set for their kinds.
 */
#include "invasion/SPECIALEVENT.hpp"

#include <algorithm>

#include "ai/CUSTOMATTACKS.hpp"
#include "buildings/BDECORATION.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "invasion/InvasionPopups.hpp"
#include "invasion/InvasionWaves.hpp"
#include "invasion/UI_NEXTWAVE.hpp"
#include "monsters/CREEPS.hpp"
#include "platform/core/random.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_BOTTOM.hpp"
#include "ui/UI_WARNING.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Each goes to the log as the first number of a pair; the second is the wave counted from 0.
constexpr int kRoundStartStat = 83, kWaveWonStat = 84, kWaveLostStat = 85;
constexpr int kWarningSize = 26;
constexpr int kMajorWaves[] = {1, 10, 20, 30, 31, 32};
// The phase watcher waits for a player past the tutorial who has come back a few times.
constexpr int kWatcherTutorialStage = 200, kWatcherVisits = 5;

// Replaces anything that is not an object with an empty one, so SendWave can write entries by
// monster id.
Json& wildTable(Json& table) {
  if (!table.is_object()) table = Json::object();
  return table;
}

// Keeps the ids and zeroes their values; a table that was never an object is left as it is.
void zeroEntries(Json& table) {
  if (!table.is_object()) return;
  for (auto& [id, v] : table.items()) v = 0;
}

}  // namespace

void SPECIALEVENT::Setup() {
  State& s = state();
  if (s._setupCalled) return;
  s._setupCalled = true;
  // The stat holds the number of the last wave won, which is also the next wave's index from 0:
  // after wave 3 is won it reads 3, and wave() gives 4.
  s._wave.Set(GetStat(kWaveStat));
  s._group = 0;
  s._knownFlag = -1;
  s._eventStartTime.Set(static_cast<double>(s.startConstant));
  s._eventEndTime.Set(static_cast<double>(s._eventStartTime.Get() + kWeek));
}

// With edition 1, a stored 107 reads as 7 and a stored 42 as 0. The remainder by 100 limits a
// value to 0 to 99; SetStat raises negatives to 0 but has no upper check.
int SPECIALEVENT::GetStat(const std::string& key) {
  const std::int64_t stored = GLOBAL::StatGet(key);
  if (stored < 100 * _eventCount) return 0;
  return static_cast<int>(stored % 100);
}

void SPECIALEVENT::SetStat(const std::string& key, int value) {
  GLOBAL::StatSet(key, std::max(value, 0) + 100 * _eventCount);
}

// Returns the index of the first boundary still ahead of t. With s = 1000000 and t = 900000, the
// first two boundaries, 395200 and 654400, have passed and the third, 913600, has not, so the
// phase is 2. At t = s the phase is already 4, and after the week it falls back to 0. The offsets
// must stay in rising order.
int SPECIALEVENT::phaseAt(std::int64_t t, std::int64_t s) {
  for (std::size_t i = 0; i < std::size(TIME_OFFSETS); ++i)
    if (t < s + TIME_OFFSETS[i]) return static_cast<int>(i);
  return 0;
}

int SPECIALEVENT::invasionpop() {
  const std::int64_t start = state()._eventStartTime.Get();
  if (start <= 0) return -1;
  return phaseAt(GLOBAL::Timestamp(), start);
}

bool SPECIALEVENT::EventActive() { return BASE::isMainYard() && invasionpop() == 4; }

std::int64_t SPECIALEVENT::GetTimeUntilStart() { return state()._eventStartTime.Get() - GLOBAL::Timestamp(); }

std::int64_t SPECIALEVENT::GetTimeUntilEnd() { return state()._eventEndTime.Get() - GLOBAL::Timestamp(); }

// Creeps left in the yard count too, whether or not a retreat was ordered.
bool SPECIALEVENT::MonstersRetreating() { return state()._retreatAllMonsters || CREEPS::_creepCount() > 0; }

bool SPECIALEVENT::isMajorWave(int n) { return std::find(std::begin(kMajorWaves), std::end(kMajorWaves), n) != std::end(kMajorWaves); }

int SPECIALEVENT::numWaves() { return static_cast<int>(invasion::waves().size()); }

const std::vector<std::string>& SPECIALEVENT::WAVES_DESC() { return invasion::waveDescriptions(); }

// Zeroes the entries of every kind, since a wave sets them group by group for several kinds.
void SPECIALEVENT::ClearWildMonsterPowerups() {
  zeroEntries(GLOBAL::_wmCreaturePowerups());
  zeroEntries(GLOBAL::_wmCreatureLevels());
}

std::string SPECIALEVENT::warningText(int n) {
  if (n == BONUSWAVE) return KEYS::Get("wmi_warningbonus");
  if (n == BONUSWAVE2) return KEYS::Get("wmi_warningbonus2");
  return KEYS::Get("wmi_warning", Json{{"v1", n}});
}

void SPECIALEVENT::StartRound() {
  State& s = state();
  if (s._active) return;
  s._active = true;
  // -1 means Setup has not loaded the wave yet.
  if (s._wave.Get() == -1) s._wave.Set(GetStat(kWaveStat));
  s._group = 0;
  s._currentAttackers.clear();
  s._retreatAllMonsters = false;
  // Drawn once a round, so the whole wave turns together and its groups keep their directions
  // relative to each other.
  s._randomDirection = 90 * static_cast<int>(simulationRandom().range(0, 4));
  LOGGER::Stat(Json::array({kRoundStartStat, s._wave.Get()}));
  SendWave();
}

// Sends the entry at _group, if it is a group, then moves past the waits behind it to find the
// next due time. StartRound calls it for the first group and Tick for the later ones.
void SPECIALEVENT::SendWave() {
  State& s = state();
  if (s._wave.Get() >= numWaves()) return;
  SOUNDS::PlayMusic(BASE::isAshdeepMainYardOrOutpost() ? "musicipanic" : "musicpanic");
  s._spawningWaves = true;
  const invasion::Wave& entries = invasion::waves()[static_cast<std::size_t>(s._wave.Get())];
  const auto at = static_cast<std::size_t>(s._group);
  if (at < entries.size()) {
    if (const auto* group = std::get_if<invasion::WaveGroup>(&entries[at])) {
      // Power-up and level are kept per kind, not per group, so a later group of the same id
      // overwrites them: wave 19 sets IC1 to level 5 and later to 4.
      wildTable(GLOBAL::_wmCreaturePowerups())[group->wave.id] = group->powerup;
      wildTable(GLOBAL::_wmCreatureLevels())[group->wave.id] = group->level;
      // A copy, because the wave table is shared by all rounds and must keep its unturned
      // directions.
      RaidSpawnRow row = group->wave;
      // North, 270, turned by 180 gives 450, which wraps to 90, south.
      row.direction = static_cast<int>(row.direction + s._randomDirection) % 360;
      row.distance = GLOBAL::_mapWidth() / 4.0;
      if (group->rage) WMATTACK::_rage() = *group->rage;
      std::vector<SpawnGroup> spawned = CUSTOMATTACKS::WMIAttack({row});
      // The rage value is global; it is put back to 0 so that it covers this group alone.
      if (group->rage) WMATTACK::_rage() = 0;
      // Kept for the whole round, so that Tick can reach every group when a retreat is ordered.
      for (SpawnGroup& g : spawned) s._currentAttackers.push_back(std::move(g));
    }
  }
  // The next group is due now, later by the waits that follow this one.
  s._timeOfNextWave = static_cast<double>(GLOBAL::Timestamp());
  ++s._group;
  // Adds up all waits in a row. In wave 6 the first group goes out at T, the +2 makes the next due
  // at T + 2, and _group then stands on that second group.
  while (static_cast<std::size_t>(s._group) < entries.size() && std::holds_alternative<int>(entries[static_cast<std::size_t>(s._group)])) {
    s._timeOfNextWave += std::get<int>(entries[static_cast<std::size_t>(s._group)]);
    ++s._group;
  }
  if (static_cast<std::size_t>(s._group) >= entries.size()) {
    s._spawningWaves = false;
    // -1 means nothing is scheduled. It also overrides a wait at the end of a wave, so the closing
    // +15 of wave 14 delays nothing.
    s._timeOfNextWave = -1;
  }
  if (const auto& banner = UI2::_warning()) banner->Update(warningText(wave()), kWarningSize);
}

void SPECIALEVENT::Tick() {
  State& s = state();
  if (GLOBAL::flagTruthy("appportal") || GLOBAL::flagTruthy("gameportal") || !BASE::isMainYard()) return;
  const auto now = static_cast<double>(GLOBAL::Timestamp());
  // Several calls within one game second do the work once.
  if (now == s._lastTimestamp) return;
  s._lastTimestamp = now;
  s._eventStartTime.Set(static_cast<double>(s.startConstant));
  s._eventEndTime.Set(static_cast<double>(s._eventStartTime.Get() + kWeek));
  if (invasionpop() != s._knownFlag) FlagChanged();
  if (s._retreatAllMonsters) {
    int switched = 0;
    for (const SpawnGroup& group : s._currentAttackers)
      for (const MonsterHandle& m : group) {
        // A handle may yield no monster any more, so null is passed over.
        MonsterBase* monster = m.get();
        if (!monster || monster->_behaviour == Behaviour::Retreat) continue;
        monster->changeModeRetreat();
        ++switched;
      }
    // The order stands until a pass finds nobody left to switch, then the flag clears itself.
    if (switched == 0) s._retreatAllMonsters = false;
  }
  if (s._timeOfNextWave == -1) return;
  if (s._active) GLOBAL::UpdateAFKTimer();
  // An empty yard brings the next group early, so a wait is an upper limit and not a fixed pause.
  if (now >= s._timeOfNextWave || CREEPS::_creepCount() <= 0) SendWave();
}

void SPECIALEVENT::StartRepairs() {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b && b->isDamaged() && b->_repairing == 0) b->Repair();
}

void SPECIALEVENT::EndRound(bool won, bool surrendered) {
  State& s = state();
  // Taken before _wave moves on. Winning wave 10 logs 9, raises the totem, shows page 10, sets the
  // bar to 11 and stores 10. A lost round changes neither _wave nor the stat, so the same wave
  // comes again.
  const int n = wave();
  if (won) {
    LOGGER::Stat(Json::array({kWaveWonStat, n - 1}));
    StartRepairs();
    if (isMajorWave(n) && n != 1) BTOTEM::UpgradeTotem();
    PushWindow(n, false);
    s._wave.Add(1);
    if (const auto& bar = UI_BOTTOM::_nextwave()) bar->SetWave(wave());
    SetStat(kWaveStat, n);
  } else {
    LOGGER::Stat(Json::array({kWaveLostStat, n - 1}));
    StartRepairs();
    PushWindow(-1, surrendered);
  }
  ClearWildMonsterPowerups();
  s._active = false;
}

void SPECIALEVENT::Surrender() {
  State& s = state();
  s._retreatAllMonsters = true;
  // Stops further groups; the monsters already out are turned back by the following ticks.
  s._timeOfNextWave = -1;
  EndRound(false, true);
}

// The page is the number of the wave won, -1 for a lost round or EVENTEND for the end of the
// event.
void SPECIALEVENT::PushWindow(int page, bool surrendered) {
  POPUPS::Push(WMIROUNDCOMPLETE::create(page, surrendered), {}, nullptr, "", "", false, "now");
}

bool SPECIALEVENT::windowsOpen() { return WMIROUNDCOMPLETE::open() || DEFENSEEVENTPOPUP::open() || WMIEXTENSIONPOPUP::open(); }

void SPECIALEVENT::TimerClicked(Event*) {
  if (!state()._active) ShowDefenseEventPopup("now");
}

void SPECIALEVENT::ShowDefenseEventPopup(const std::string& group) {
  if (windowsOpen() || state()._active) return;
  const int phase = invasionpop();
  if (phase == 4)
    POPUPS::Push(WMIEXTENSIONPOPUP::create(), {}, nullptr, "", "", false, group);
  else
    POPUPS::Push(DEFENSEEVENTPOPUP::create(phase), {}, nullptr, "", "", false, group);
  // The phase watcher compares against this, so a phase already announced is not announced again
  // after a reload.
  SetStat(kLastPopupStat, std::max(phase, 0));
}

void SPECIALEVENT::ShowEventEndPopup() {
  if (windowsOpen() || state()._active) return;
  PushWindow(EVENTEND, false);
  SetStat(kEndStat, 1);
}

void SPECIALEVENT::FlagChanged() {
  State& s = state();
  // Returning here or below leaves _knownFlag unchanged, so Tick asks again each second until the
  // player may be told.
  if (!s._whatsNewComplete) return;
  if (GLOBAL::mode() != "build" || !BASE::isMainYard() || TUTORIAL::_stage() <= kWatcherTutorialStage ||
      GLOBAL::_sessionCount() < kWatcherVisits)
    return;
  const int phase = invasionpop();
  s._knownFlag = phase;
  if (phase == -1) {
    if (GetStat(kLastPopupStat) != 0) SetStat(kLastPopupStat, 0);
  } else if (phase >= 1 && GetStat(kLastPopupStat) < phase) {
    ShowDefenseEventPopup("now");
  }
}

}  // namespace qf
