// The champion chamber: freezing the basic champion, thawing a frozen one, and the frozen
// list kept in the chamber's building record ("fz") beside the yard's champion records.
#include "buildings/CHAMPIONCHAMBER.hpp"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "buildings/CHAMPIONCAGE.hpp"
#include "buildings/MonsterProduction.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/MonsterArena.hpp"
#include "platform/core/value.hpp"
#include "rendering/GRID.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

constexpr int kStatFrozen = 69, kStatThawed = 70;
constexpr double kThawStartBelow = 80;  // the thawed champion steps out below the chamber
constexpr double kThawCageBelow = 20;   // and walks to just below the cage's centre
const char* const kFrozenKey = "fz";

GuardianRecords::iterator frozenOf(GuardianRecords& frozen, int type) {
  return std::find_if(frozen.begin(), frozen.end(), [type](const GuardianRecordPtr& g) { return g && g->t == type; });
}

void say(const char* key) { GLOBAL::Message(KEYS::Get(key)); }

// The feed time a thawed champion takes: the seconds it had left from now, wrapped to 32 bits
// as the record always was. A record holding a game time wraps to a negative sum, and a feed
// time of 0 or less gives the champion a fresh period.
double thawedFeedTime(std::int64_t secondsLeft) {
  return value::toInt32(static_cast<double>(secondsLeft) + static_cast<double>(GLOBAL::Timestamp()));
}

// The brag window of a thawed champion, with its post for the page.
void pushThawBrag(int type, int level) {
  const std::string id = "G" + std::to_string(type);
  const Json name{{"v1", CHAMPIONCAGE::guardianName(id)}};
  const std::string body = KEYS::Get("chamber_thawstreamdesc", name);
  production::pushMonsterPopup(
      body, id + "_L" + std::to_string(level) + "-150.png",
      {production::feedButton(
          Json::array({"unlock-end", KEYS::Get("chamber_thawstreamtitle", name), body, id + "_L6-90.png", 0}))});
}

// The text of "fz" decoded as a list; none (with an error line) when it is no such text.
std::optional<Json> frozenEntries(const Json& field) {
  try {
    Json decoded = field.is_string() ? JSON::decode(field.get<std::string>()) : field;
    if (decoded.is_array()) return decoded;
  } catch (const std::exception&) {
  }
  LOGGER::Log("err", "CHAMPIONCHAMBER.Setup: unreadable frozen champions");
  return std::nullopt;
}

}  // namespace

CHAMPIONCHAMBER* CHAMPIONCHAMBER::yardChamber() { return dynamic_cast<CHAMPIONCHAMBER*>(GLOBAL::_bChamber().get()); }

bool CHAMPIONCHAMBER::HasFrozen(int type) {
  const CHAMPIONCHAMBER* chamber = yardChamber();
  return chamber && guardians::find(chamber->_frozen, type) != nullptr;
}


void CHAMPIONCHAMBER::FreezeGuardian() {
  ChampionBase* g = CREATURES::_guardian();
  if (!g) return;
  if (g->health() < g->maxHealth()) {
    say("bdg_chamber_injured");
    return;
  }
  if (g->_feedTime.Get() < GLOBAL::Timestamp()) {
    say("bdg_chamber_hungry");
    return;
  }
  freezeOut(*g);
}

void CHAMPIONCHAMBER::freezeOut(ChampionBase& g) {
  g.exportRecord();
  const int type = g._type;
  const int index = guardians::indexOf(BASE::_guardianData(), type);
  if (index < 0) return;  // the export writes it; nothing to freeze without it
  const std::int64_t now = GLOBAL::Timestamp();
  const GuardianRecordPtr record = BASE::_guardianData()[static_cast<std::size_t>(index)];
  LOGGER::Stat(Json::array({kStatFrozen, record->t, record->l.Get()}));
  record->ft -= now;
  g.changeModeFreeze();
  _frozen.push_back(record);
  record->setStatus(GuardianRecord::k_CHAMPION_STATUS_FROZEN);
  if (inBuildMode()) {
    GuardianRecord* mine = guardians::find(GLOBAL::_playerGuardianData(), type);
    if (mine && mine != record.get()) {
      mine->setStatus(GuardianRecord::k_CHAMPION_STATUS_FROZEN);
      mine->ft -= now;
    }
  }
  CREATURES::_guardian() = nullptr;
  BASE::Save();
}

bool CHAMPIONCHAMBER::release(int type) {
  const auto at = frozenOf(_frozen, type);
  if (at == _frozen.end()) return false;
  _frozen.erase(at);
  guardians::changeStatus(type, GuardianRecord::k_CHAMPION_STATUS_NORMAL, true);
  return true;
}

void CHAMPIONCHAMBER::ThawGuardian(int type) {
  if (isDamaged()) {
    say("bdg_chamber_damaged");
    return;
  }
  if (CREATURES::_guardian()) {
    say("bdg_chamber_freeze");
    return;
  }
  const auto at = frozenOf(_frozen, type);
  if (at == _frozen.end()) return;
  // The thawed champion walks into the cage; a yard whose cage was recycled can't take it.
  const BFOUNDATION* cage = GLOBAL::_bCage().get();
  if (!cage) {
    say("cage_notbuilt");
    return;
  }
  const GuardianRecordPtr record = *at;
  std::unique_ptr<ChampionBase> made = CHAMPIONCAGE::getGuardianSpawnClass(type)(
      ChampionArgs{.behaviour = "cage",
                   .position = {x, y + kThawStartBelow},
                   .rotation = 0,
                   .targetCenter = GRID::FromISO(cage->x, cage->y + kThawCageBelow),
                   .friendly = true,
                   .house = this,
                   .level = static_cast<int>(record->l.Get()),
                   .feeds = static_cast<int>(record->fd),
                   .feedTime = thawedFeedTime(record->ft),
                   .type = type,
                   .health = value::toInt32(static_cast<double>(record->hp.Get())),
                   .foodBonus = static_cast<int>(record->fb.Get()),
                   .powerLevel = static_cast<int>(record->pl.Get())});
  ChampionBase* champion = MonsterArena::instance().adopt(std::move(made));
  CREATURES::_guardian() = champion;
  guardians::changeStatus(type, GuardianRecord::k_CHAMPION_STATUS_NORMAL, true);
  champion->exportRecord();
  champion->changeModeCage();
  _frozen.erase(std::find(_frozen.begin(), _frozen.end(), record));
  const int level = static_cast<int>(champion->_level.Get());
  if (inBuildMode()) pushThawBrag(type, level);
  LOGGER::Stat(Json::array({kStatThawed, type, level}));
  BASE::Save();
}

// --- the building ---

void CHAMPIONCHAMBER::PlaceB() {
  BFOUNDATION::PlaceB();
  GLOBAL::_bChamber() = this;
}

void CHAMPIONCHAMBER::Constructed() {
  BFOUNDATION::Constructed();
  GLOBAL::_bChamber() = this;
}

void CHAMPIONCHAMBER::Recycle() {
  if (!_frozen.empty()) {
    say("bdg_chamber_recycle");
    return;
  }
  BFOUNDATION::Recycle();
}

void CHAMPIONCHAMBER::RecycleC() {
  if (GLOBAL::_bChamber().is(this)) GLOBAL::_bChamber() = nullptr;
  BFOUNDATION::RecycleC();
}

void CHAMPIONCHAMBER::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  _frozen.clear();
  GuardianRecords& yard = BASE::_guardianData();
  const auto frozenYardRecords = [&](const std::set<int>& skip) {
    for (const GuardianRecordPtr& g : yard)
      if (g && g->status == GuardianRecord::k_CHAMPION_STATUS_FROZEN && !skip.contains(g->t)) _frozen.push_back(g);
  };
  const std::optional<Json> entries =
      record.is_object() && record.contains(kFrozenKey) ? frozenEntries(record[kFrozenKey]) : std::nullopt;
  if (!entries) {
    frozenYardRecords({});
    return;
  }
  std::set<int> seen;
  for (const Json& entry : *entries) {
    GuardianRecordPtr made = guardians::chamberRecord(entry);
    if (!made) continue;  // an entry without a type, or of a type the table lacks, names no champion
    const int type = made->t;
    const int index = guardians::indexOf(yard, type);
    GuardianRecordPtr g = index >= 0 ? yard[static_cast<std::size_t>(index)] : made;
    if (index < 0) {
      yard.push_back(g);
      if (guardians::indexOf(GLOBAL::_playerGuardianData(), type) < 0) GLOBAL::_playerGuardianData().push_back(g);
    }
    seen.insert(type);
    if (g->status == GuardianRecord::k_CHAMPION_STATUS_FROZEN) _frozen.push_back(g);
  }
  frozenYardRecords(seen);
}

std::optional<Json> CHAMPIONCHAMBER::Export() {
  std::optional<Json> record = BFOUNDATION::Export();
  if (record) (*record)[kFrozenKey] = JSON::encode(guardians::chamberSaveData(_frozen, BASE::_guardianData()));
  return record;
}

}  // namespace qf
