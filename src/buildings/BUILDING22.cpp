// The monster bunker: its store in either form, the battle step with its search and release
// rules, the door, a decoy's pull, the cull to capacity and the bunker's part of the life cycle.
#include "buildings/BUILDING22.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BuildingBrag.hpp"
#include "buildings/GridCosts.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "platform/core/kept_blocks.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "siege/SiegeWeapons.hpp"
#include "siege/weapons/Decoy.hpp"
#include "yard/BASE.hpp"

namespace qf {

using Json = value::Json;

namespace {

// The types that can reach flyers: those needing the lab's power-up, then those that need none.
constexpr const char* kPoweredAntiAir[] = {"C12", "C5"};
constexpr const char* kAntiAir[] = {"IC5", "IC7"};

// Must name the same ids as the two lists above: releaseOne uses it to decide whether a monster
// may be given a flying target.
bool isAntiAir(const std::string& id) { return id == "C12" || id == "C5" || id == "IC5" || id == "IC7"; }

// Null without a player or without a roster for the type; the callers take that as holding none.
MonsterData* rosterOf(const std::string& id) {
  const std::shared_ptr<Player>& owner = GLOBAL::player();
  return owner ? owner->monsterListByID(id) : nullptr;
}

// A size that is negative, infinite or NaN counts as 0, so one bad entry cannot spoil the sum of
// used space.
double storageOf(const std::string& id) {
  const double size = CREATURES::GetProperty(id, "cStorage");
  return std::isfinite(size) && size > 0 ? size : 0;
}

double fullHealthOf(const std::string& id) { return CREATURES::GetProperty(id, "health"); }

// Rounds down, so 3.9 becomes 3. The negated test also catches NaN, and large numbers are capped
// before a cast that could not hold them.
std::int32_t wholeCount(const Json& v) {
  const double n = std::floor(value::toNumber(v));
  if (!(n > 0)) return 0;
  return n >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                      : static_cast<std::int32_t>(n);
}

std::int32_t outCount(const std::map<std::string, std::int32_t>& out, const std::string& id) {
  auto it = out.find(id);
  return it == out.end() ? 0 : it->second;
}

}  // namespace

// Only its four corner posts cost anything.
BUILDING22::BUILDING22() {
  _footprint = {Rect{0, 0, 90, 90}};
  _gridCost = GridCosts{{Rect{0, 0, 10, 10}, 50}, {Rect{80, 0, 10, 10}, 50}, {Rect{0, 80, 10, 10}, 50},
                        {Rect{80, 80, 10, 10}, 50}};
  _spoutPoint = {0, 0};
  _spoutHeight = 40;
}

// --- the store ---

std::int64_t BUILDING22::numMonsters(const std::string& id) const {
  // In the plain form the map holds the count itself. In the record form the map only lists the
  // types, its values stay 0, and the count comes from the roster records that name this bunker as
  // owner, including those already out.
  if (!_recordForm) {
    auto it = _monsters.find(id);
    return it == _monsters.end() ? 0 : it->second;
  }
  const MonsterData* roster = rosterOf(id);
  if (!roster) return 0;
  return std::count_if(roster->m_creeps.begin(), roster->m_creeps.end(),
                       [this](const CreepInfo& c) { return c.ownerID == _id; });
}

// For records this leaves out monsters that are outside, queued or too weak. The plain form cannot
// tell them apart and returns the full count; qualifies then compares it with the number sent out.
std::int64_t BUILDING22::releasable(const std::string& id) const {
  if (!_recordForm) return numMonsters(id);
  const MonsterData* roster = rosterOf(id);
  if (!roster) return 0;
  const double least = fullHealthOf(id) * kPercentAllowed;
  return std::count_if(roster->m_creeps.begin(), roster->m_creeps.end(), [&](const CreepInfo& c) {
    return c.ownerID == _id && !c.self && c.queued == 0 && c.health() >= least;
  });
}

// The same test as the count of releasable records: a record at exactly a tenth may leave.
CreepInfo* BUILDING22::recordToRelease(const std::string& id) const {
  // Null is a normal answer in the plain form, and releaseOne then spawns without a record. A
  // pointer that is returned leads into the roster itself, so writing through it changes the
  // stored monster.
  if (!_recordForm) return nullptr;
  MonsterData* roster = rosterOf(id);
  if (!roster) return nullptr;
  const double least = fullHealthOf(id) * kPercentAllowed;
  for (CreepInfo& c : roster->m_creeps)
    if (c.ownerID == _id && !c.self && c.queued == 0 && c.health() >= least) return &c;
  return nullptr;
}

void BUILDING22::recountUsed() {
  double used = 0;
  for (const auto& [id, held] : _monsters) {
    (void)held;
    used += storageOf(id) * static_cast<double>(numMonsters(id));
    // Gives each stored type an entry without resetting one that already counts defenders outside.
    _monstersDispatched.try_emplace(id, 0);
  }
  // The limit lies just under the largest 64-bit integer, about 9.22e18, so the cast cannot
  // overflow.
  _used = used >= 9.0e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(used);
}

void BUILDING22::readLevelStats() {
  _capacity = capacityAt(_lvl.Get());
  _range = static_cast<int>(searchRange());
}

// Each pass takes one monster from every stored type and drops the types left with none;
// the passes are counted out instead of walked, so a huge count costs no more than a small one.
// The records of the record form stay with the roster: that store is not culled.
void BUILDING22::Cull() {
  // For example, capacity 100 with five monsters of size 10 and two of size 40 uses 130. One pass
  // takes 10 + 40, which leaves 80, so four and one remain.
  if (_recordForm || _used <= _capacity || _monsters.empty()) return;
  struct Held {
    std::int64_t count;
    double size;
  };
  std::vector<Held> held;
  std::int64_t most = 0;
  for (const auto& [id, count] : _monsters) {
    held.push_back({std::max<std::int64_t>(0, count), storageOf(id)});
    most = std::max(most, held.back().count);
  }
  const double used = static_cast<double>(_used);
  auto usedAfter = [&](std::int64_t passes) {
    double taken = 0;
    for (const Held& h : held) taken += h.size * static_cast<double>(std::min(passes, h.count));
    return used - taken;
  };
  // The fewest passes after which the store fits (one more than `most` empties every type).
  std::int64_t lo = 1, hi = most + 1;
  // A binary search works because more passes never leave more space used. In the example above
  // the range 1 to 6 narrows through 3, 2 and 1, which all fit, and ends at one pass.
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (usedAfter(mid) <= static_cast<double>(_capacity))
      hi = mid;
    else
      lo = mid + 1;
  }
  const std::int64_t passes = lo;
  for (auto it = _monsters.begin(); it != _monsters.end();) {
    const std::int64_t count = std::max<std::int64_t>(0, it->second);
    // A type is erased only when it ran out before the last pass. With two passes a count of 1
    // goes, while a count of 2 stays listed at 0.
    if (count < passes) {
      it = _monsters.erase(it);
    } else {
      it->second = static_cast<std::int32_t>(count - passes);
      ++it;
    }
  }
  _used = static_cast<std::int64_t>(std::max(0.0, usedAfter(passes)));
  // Reached only when the store was over capacity, so ordinary battle steps do not save.
  BASE::Save();
}

// --- the battle step ---

void BUILDING22::TickAttack() {
  Bunker::TickAttack();
  if (health() > 0) _capacity = capacityAt(_lvl.Get());
  // Cull compares _used with the capacity, so both must be fresh before it runs. A bunker without
  // health keeps its last capacity.
  recountUsed();
  Cull();
  // Dead targets leave the lists before the search decision, which takes into account whether one
  // died, and before a release could pick one of them.
  const bool died = dropDeadTargets();
  if (searchDue(died)) FindTargets(kSearchTargets);
  ++_tickNumber;
  const bool listed = !_targetCreeps.empty() || !_targetFlyers.empty();
  // A release needs a listed target, a fully open door and the right step. The door itself is
  // moved by CadenceTick, so a new target may have to wait for it.
  if (listed && door() >= kDoorOpen && _tickNumber % kReleaseEverySteps == 0) releaseOne();
}

bool BUILDING22::poweredUp(const std::string& id) const {
  const std::shared_ptr<Player>& owner = GLOBAL::player();
  if (!owner) return false;
  auto it = owner->m_upgrades.find(id);
  return it != owner->m_upgrades.end() && it->second.powerup.value_or(0) > 0;
}

// Looks at which types are listed, not at their counts, since the counts in the map are all 0 in
// the record form. The first list counts only with its power-up.
bool BUILDING22::reachesFlyers() const {
  for (const char* id : kPoweredAntiAir)
    if (_monsters.count(id) && poweredUp(id)) return true;
  for (const char* id : kAntiAir)
    if (_monsters.count(id)) return true;
  return false;
}

bool BUILDING22::qualifies(const std::string& id) const {
  // Both halves are needed. In the plain form three held and three out still gives releasable 3,
  // and only the second test stops a fourth; in the record form the first test rules out weak and
  // queued monsters.
  return releasable(id) > 0 && outCount(_monstersDispatched, id) < numMonsters(id);
}

// Flyers come first: powered types, then those that need no power-up. If none of them can go, a
// listed ground target lets out the first stored type that qualifies. An empty string means nobody
// leaves this time.
std::string BUILDING22::chooseType() const {
  if (!_targetFlyers.empty()) {
    for (const char* id : kPoweredAntiAir)
      if (_monsters.count(id) && qualifies(id) && poweredUp(id)) return id;
    for (const char* id : kAntiAir)
      if (_monsters.count(id) && qualifies(id)) return id;
  }
  if (!_targetCreeps.empty())
    for (const auto& [id, held] : _monsters) {
      (void)held;
      if (qualifies(id)) return id;
    }
  return "";
}

// Sends one defender at a random listed target. The counts and the record change only after the
// spawn has worked, so a failed spawn leaves the monster available for a later step.
void BUILDING22::releaseOne() {
  sortListsByDistance();
  const std::string id = chooseType();
  if (id.empty()) return;
  logUnleashed();
  MonsterBase* target = !_targetFlyers.empty() && isAntiAir(id) ? randomOf(_targetFlyers) : randomOf(_targetCreeps);
  if (!target) return;
  CreepInfo* record = recordToRelease(id);
  const double angle = simulationRandom().rangeReal(0, 360);
  // A wounded record passes its own health on to the spawn. An untouched one, or a monster without
  // a record, passes the largest 32-bit integer instead.
  const std::int32_t health =
      record && record->health() < CreepInfo::k_UNTOUCHED ? static_cast<std::int32_t>(record->health()) : 2147483647;
  const kept::Drawing drawing;  // the defender is made in the room kept for it
  MonsterBase* m = CREATURES::Spawn(id, MAP::_BUILDINGTOPS(), "defend", doorPoint(*target->_tmpPoint), angle,
                                    std::nullopt, nullptr, 0, health);
  if (!m) return;
  // Marks the record as outside, so releasable and recordToRelease skip it from now on.
  if (record) record->self = m;
  sendAt(*m, *target);
  ++_monstersDispatched[id];
  ++_monstersDispatchedTotal;
}

// Writes the line once per bunker. The text made ahead is used only while the store still matches
// the counts noted with it; otherwise the line is built now.
void BUILDING22::logUnleashed() {
  if (_logged) return;
  if (!_unleashed.empty() && preparedLineHolds())
    ATTACK::Log(logKey(), _unleashed);
  else
    ATTACK::Log(logKey(), unleashedLine());
  _logged = true;
}

void BUILDING22::PrepareUnleashed() {
  // Emptied before the early return, so no old text lingers once the line has been logged.
  _unleashed.clear();
  _unleashedCounts.clear();
  if (_logged) return;
  for (const auto& [id, held] : _monsters) {
    (void)held;
    _unleashedCounts.emplace_back(id, numMonsters(id));
  }
  _unleashed = unleashedLine();
}

bool BUILDING22::preparedLineHolds() const {
  // The size test comes first because the loop below reads the noted counts by position and would
  // otherwise run past their end.
  if (_unleashedCounts.size() != _monsters.size()) return false;
  std::size_t i = 0;
  for (const auto& [id, held] : _monsters) {
    (void)held;
    const auto& [was, count] = _unleashedCounts[i++];
    if (was != id || count != numMonsters(id)) return false;
  }
  return true;
}

// Types with no monsters are left out, and a type without a locker row uses its id as the text
// key.
std::string BUILDING22::unleashedLine() const {
  std::vector<std::pair<double, std::string>> stored;
  for (const auto& [id, held] : _monsters) {
    (void)held;
    const std::int64_t n = numMonsters(id);
    if (n <= 0) continue;
    const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
    stored.emplace_back(static_cast<double>(n), KEYS::Get(row ? row->name : id));
  }
  const std::string name = _buildingProps ? KEYS::Get(_buildingProps->name) : std::string();
  return "<font color=\"#FF0000\">" +
         KEYS::Get("attacklog_unleashed",
                   Json{{"v1", _lvl.Get()}, {"v2", name}, {"v3", GLOBAL::Array2String(stored)}}) +
         "</font>";
}

// Picks one of four points around the bunker by the side the target is on; a difference of 0
// counts as left and as up. With a footprint 90 wide, a target up and to the left shifts x by -30,
// one to the right by 45.
Point BUILDING22::doorPoint(Point towards) const {
  const Rect fp = _footprint.empty() ? Rect{} : _footprint.front();
  const bool left = towards.x - _position.x <= 0;
  Point at = _position;
  if (towards.y - _position.y <= 0) {
    at.y += fp.height / 4;
    at.x += left ? -fp.width / 3 : fp.width / 2;
  } else {
    at.y += fp.height / 2;
    at.x += left ? -fp.width / 4 : fp.width / 2;
  }
  return at;
}

void BUILDING22::FindTargets(int max, int priority) {
  // A bunker without level or health drops both lists, which also ends its releases.
  if (!(_lvl.Get() > 0 && health() > 0)) {
    _targetCreeps.clear();
    _targetFlyers.clear();
    _hasTargets = false;
    return;
  }
  _hasTargets = false;
  // An empty result keeps the last list.
  if (const TargetsInRange& ground = query(0, priority); !ground.empty()) {
    _targetCreeps.clear();
    takeTargets(_targetCreeps, ground, max);
  }
  // Without a type that reaches flyers the old list must go too, or it would keep the door open
  // for targets nobody can attack.
  if (!reachesFlyers()) {
    _targetFlyers.clear();
    return;
  }
  if (const TargetsInRange& flyers = query(2, priority); !flyers.empty()) {
    _targetFlyers.clear();
    takeTargets(_targetFlyers, flyers, max);
  }
}

// --- the door and a decoy ---

bool BUILDING22::decoyNear() const {
  // The cast gives null for another kind of weapon or for none, which reads as no decoy.
  const auto* decoy = dynamic_cast<const Decoy*>(SiegeWeapons::activeWeapon());
  return decoy && GLOBAL::QuickDistance({decoy->x, decoy->y}, _position) < decoy->range();
}

void BUILDING22::CadenceTick() {
  // A state whose pictures have no door strip (the worn sets) keeps the door shut.
  if (!doorWorks()) {
    _door = 0;
    return;
  }
  ++_frameNumber;
  // An empty bunker never asks for an open door. One with monsters does so for a listed target,
  // for a nonzero dispatched total even after the lists have emptied, or for a decoy in range.
  const bool wanted = _used > 0 && (!_targetCreeps.empty() || !_targetFlyers.empty() ||
                                    _monstersDispatchedTotal > 0 || decoyNear());
  int& at = door();
  // The door moves at most one step per call. The sound belongs to the start of a movement: at
  // step 1 on the way up and at the fully open step on the way down. A door that turns around
  // halfway closes silently.
  if (wanted) {
    if (at == 1) SOUNDS::Play("bunkerdoor");
    if (at < kDoorOpen) {
      ++at;
      AnimFrame(false);
    }
  } else {
    if (at == kDoorOpen) SOUNDS::Play("bunkerdoor");
    if (at > 0) {
      --at;
      AnimFrame(false);
    }
  }
}

// The strip shows the door, never moves it; past its last frame (the door fully open) the
// last drawn frame stays.
void BUILDING22::AnimFrame(bool advance) {
  (void)advance;
  AnimStrip& strip = _anims[0];
  // With five frames, door step 4 draws the last one and step 5 returns here, leaving it on
  // screen.
  if (strip.frames > 0 && _door >= strip.frames) return;
  strip.tick = _door;
  Bunker::AnimFrame(false);
}

// Lets out one monster of each type that still has some inside, and only through a fully open
// door. Unlike releaseOne it needs no listed target and uses no roster record.
void BUILDING22::EjectCreeps(Point point) {
  if (door() < kDoorOpen) return;
  // Types first, so the spawns (which may touch the counts) do not disturb the walk.
  std::vector<std::string> types;
  for (const auto& [id, held] : _monsters) {
    (void)held;
    const std::int64_t n = numMonsters(id);
    if (n > 0 && outCount(_monstersDispatched, id) < n) types.push_back(id);
  }
  const Point at = doorPoint(point);
  const Point home = GRID::FromISO(x(), y());
  const kept::Drawing drawing;
  for (const std::string& id : types) {
    MonsterBase* m = CREATURES::Spawn(id, MAP::_BUILDINGTOPS(), "decoy", at, simulationRandom().rangeReal(0, 360), home);
    // One failed spawn skips only its own type; the others still leave.
    if (!m) continue;
    m->_homeBunker = this;
    ++_monstersDispatched[id];
    ++_monstersDispatchedTotal;
  }
}

// --- load, save and the life cycle ---

void BUILDING22::Setup(const Json& record) {
  const BuildingHandle self(this);
  BFOUNDATION::Setup(record);
  // The base step may have removed the building, and the store must not be filled then.
  if (!self.get()) return;
  _monsters.clear();
  _monstersDispatched.clear();
  _monstersDispatchedTotal = 0;
  // Settled here on loading; the counting, culling, destroying and recycling code all follow this
  // flag.
  _recordForm = MapRoomManager::instance().isInMapRoom3() && BASE::isMainYardOrAshdeepMainYard();
  if (_recordForm) {
    if (const std::shared_ptr<Player>& owner = GLOBAL::player())
      for (MonsterData& type : owner->monsterList())
        if (!type.getOwnedCreeps(_id).empty()) {
          // Only the key matters here, since numMonsters counts the records themselves.
          _monsters[type.m_creatureID] = 0;
          _monstersDispatched[type.m_creatureID] = 0;
        }
  } else if (record.is_object() && record.contains("m") && record["m"].is_object()) {
    for (const auto& [id, count] : record["m"].items()) {
      _monsters[id] = wholeCount(count);
      _monstersDispatched[id] = 0;
    }
  }
  if (_lvl.Get() > 0) readLevelStats();
}

std::optional<Json> BUILDING22::Export() {
  std::optional<Json> record = BFOUNDATION::Export();
  // A destroyed bunker's record goes out without the store being written into it.
  if (!record || health() <= 0) return record;
  Json m = Json::object();
  // Goes through numMonsters because the map's own values are 0 in the record form.
  for (const auto& [id, held] : _monsters) {
    (void)held;
    m[id] = numMonsters(id);
  }
  (*record)["m"] = m;
  return record;
}

void BUILDING22::Constructed() {
  BFOUNDATION::Constructed();
  if (GLOBAL::mode() == "build" && BASE::isMainYard())
    showBuildingBrag(KEYS::Get("pop_bunkerbuilt_title"), KEYS::Get("pop_bunkerbuilt_body"),
                     Json::array({"build-wmb", KEYS::Get("pop_bunkerbuilt_streamtitle"),
                                  KEYS::Get("pop_bunkerbuilt_streambody"), "build-monsterbunker.png"}));
  if (_lvl.Get() > 0) readLevelStats();
}

void BUILDING22::Upgraded() {
  BFOUNDATION::Upgraded();
  const std::int64_t level = _lvl.Get();
  if (GLOBAL::mode() == "build") {
    const Json v{{"v1", level}};
    showBuildingBrag(KEYS::Get("pop_bunkerupgraded_title"), KEYS::Get("pop_bunkerupgraded_body", v),
                     Json::array({"upgrade-wmb-" + std::to_string(level), KEYS::Get("pop_bunkerupgraded_streamtitle", v),
                                  KEYS::Get("pop_bunkerupgraded_streambody"), "build-monsterbunker.png"}));
  }
  if (level > 0) readLevelStats();
}

// The store is settled before the base class handles the destruction. Roster monsters survive with
// half their health; in the plain form only those already outside stay counted.
void BUILDING22::Destroyed(bool byAttack) {
  if (_recordForm) {
    for (const auto& [id, held] : _monsters) {
      (void)held;
      if (MonsterData* roster = rosterOf(id))
        for (CreepInfo& c : roster->m_creeps)
          if (c.ownerID == _id) c.health(std::min(c.health(), fullHealthOf(id)) / 2);
    }
  } else {
    for (auto it = _monsters.begin(); it != _monsters.end();) {
      // Five held with two outside leaves 2; with none outside the type is erased.
      const std::int32_t out = std::min(it->second, outCount(_monstersDispatched, it->first));
      if (out <= 0) {
        it = _monsters.erase(it);
      } else {
        it->second = out;
        ++it;
      }
    }
  }
  BFOUNDATION::Destroyed(byAttack);
}

// A bunker may be recycled even in an outpost, but not while it holds roster records. Only a
// bunker in the record form owns roster records: an outpost's bunker may share its id with the
// main yard's, whose records are not its own.
void BUILDING22::Recycle() {
  // Cleared on each attempt, so a refusal from an earlier one does not outlast the records that
  // caused it.
  _blockRecycle = false;
  if (_recordForm && MapRoomManager::instance().isInMapRoom3()) {
    for (const auto& [id, held] : _monsters) {
      (void)held;
      const MonsterData* roster = rosterOf(id);
      if (roster && std::any_of(roster->m_creeps.begin(), roster->m_creeps.end(),
                                [this](const CreepInfo& c) { return c.ownerID == _id; })) {
        _blockRecycle = true;
        break;
      }
    }
  }
  BFOUNDATION::Recycle();
}

void BUILDING22::RecycleC() {
  BFOUNDATION::RecycleC();
  // Capacity 0 makes Cull take passes until the plain store uses no space. The record form is left
  // alone, because Cull returns at once for it.
  _capacity = 0;
  recountUsed();
  Cull();
}

void BUILDING22::Description() {
  BFOUNDATION::Description();
  _upgradeDescription = KEYS::Get("bunker_upgrade_desc");
}

}  // namespace qf
