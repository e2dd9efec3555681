// What the monster bunker and the housing bunker share: the target search and its cadence,
// the target a defender is pointed at, and how a released defender sets off.
#include "buildings/Bunker.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "catalogue/building_props.hpp"
#include "platform/core/random.hpp"

namespace qf {

namespace {

// Frames between searches while a bunker has no target or has just lost one.
constexpr int kSearchEveryFrames = 10;
// Frames between searches that happen even with living targets, so the lists follow monsters
// coming and going.
constexpr int kSearchAlwaysEveryFrames = 60;

// An entry whose monster no longer exists counts as dead too.
bool listsDead(const BunkerTargets& list) {
  return std::any_of(list.begin(), list.end(), [](const BunkerTarget& t) {
    const MonsterBase* m = t.creep.get();
    return !m || m->health() <= 0;
  });
}

}  // namespace

// Priority 1 puts the nearest first, 2 the farthest, 3 the most health and 4 the least. Another
// value throws, even for an empty list.
void Bunker::sortByPriority(TargetsInRange& found, int priority) {
  // A stable sort without the buffer std::stable_sort takes each time: the positions are
  // sorted with ties kept in order, then the records moved into a list whose room is kept.
  static std::vector<std::uint32_t> order = [] {  // one thread
    std::vector<std::uint32_t> v;
    v.reserve(Targeting::kCrowdRoom);
    return v;
  }();
  static TargetsInRange sorted = targetsWithRoom(Targeting::kCrowdRoom);
  auto by = [&found](auto less) {
    if (found.size() < 2) return;
    order.resize(found.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Equal records fall back on their positions, which keeps ties in order: distances 5, 3, 5
    // give the order 1, 0, 2.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (less(found[a], found[b])) return true;
      if (less(found[b], found[a])) return false;
      return a < b;
    });
    sorted.clear();
    for (const std::uint32_t i : order) sorted.push_back(std::move(found[i]));
    // The swap hands the sorted records to the caller and keeps both buffers for later; the
    // moved-from records are cleared at the next sort.
    found.swap(sorted);
  };
  switch (priority) {
    case 1: by([](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; }); break;
    case 2: by([](const TargetInRange& a, const TargetInRange& b) { return a.dist > b.dist; }); break;
    case 3: by([](const TargetInRange& a, const TargetInRange& b) { return a.hp > b.hp; }); break;
    case 4: by([](const TargetInRange& a, const TargetInRange& b) { return a.hp < b.hp; }); break;
    default: throw std::invalid_argument("invalid sorting type");
  }
}

// A mode above 0 prefers flyers and falls back on the other list. With mode 0 or less flyers are
// not returned, so the result can be null although _hasTargets is true.
MonsterBase* Bunker::GetTarget(std::int32_t targetMode) {
  if (!_hasTargets) return nullptr;
  if (targetMode > 0 && !_targetFlyers.empty()) return randomOf(_targetFlyers);
  if (!_targetCreeps.empty()) return randomOf(_targetCreeps);
  return nullptr;
}

// One dead entry empties both lists, living targets included, so that the next search fills them
// afresh.
bool Bunker::dropDeadTargets() {
  if (!listsDead(_targetCreeps) && !listsDead(_targetFlyers)) return false;
  _targetCreeps.clear();
  _targetFlyers.clear();
  _hasTargets = false;
  return true;
}

// With no targets a search is due on frames 10, 20, 30; with living ones it waits for frame 60.
// None is due while an upgrade is counting down.
bool Bunker::searchDue(bool targetDied) const {
  if (_countdownUpgrade.Get() != 0) return false;
  const bool none = _targetCreeps.empty() && _targetFlyers.empty();
  return ((none || targetDied) && _frameNumber % kSearchEveryFrames == 0) ||
         _frameNumber % kSearchAlwaysEveryFrames == 0;
}

double Bunker::searchRange() const {
  if (!_buildingProps || !_buildingProps->stats) return 0;
  const auto& rows = *_buildingProps->stats;
  const std::int64_t level = _lvl.Get();
  if (level < 1 || rows.empty()) return 0;
  // Levels start at 1 and rows at 0. A level past the end uses the last row: level 7 with 5 rows
  // reads index 4.
  const auto& row = rows[static_cast<std::size_t>(std::min<std::int64_t>(level, static_cast<std::int64_t>(rows.size())) - 1)];
  return row.range.value_or(0);
}

// Moves down by half the height of the first footprint part: y 100 with height 80 gives 140.
Point Bunker::searchCentre() const {
  const double height = _footprint.empty() ? 0 : _footprint.front().height;
  return {_position.x, _position.y + height / 2};
}

// The returned list is shared by all bunkers and overwritten by the next query, so its entries
// must be taken before another search.
TargetsInRange& Bunker::query(int kind, int priority) {
  static TargetsInRange found = targetsWithRoom(Targeting::kCrowdRoom);  // one thread; refilled by every search
  found.clear();
  Targeting::getCreepsInRange(found, searchRange(), searchCentre(), Targeting::getOldStyleTargets(kind));
  sortByPriority(found, priority);
  return found;
}

// Adds to the list without clearing it. The count limits the entries looked at, not those taken:
// with 3 and one of them retreating, two are added. A negative count takes none.
void Bunker::takeTargets(BunkerTargets& list, const TargetsInRange& found, int count) {
  const std::size_t most = std::min(found.size(), static_cast<std::size_t>(std::max(0, count)));
  for (std::size_t i = 0; i < most; ++i) {
    MonsterBase* m = found[i].monster.get();
    if (!m || m->_behaviour == Behaviour::Retreat) continue;
    list.push_back({found[i].monster, found[i].dist, found[i].pos});
    _hasTargets = true;
  }
}

MonsterBase* Bunker::randomOf(const BunkerTargets& list) {
  // An empty list returns before the draw and so uses up no number of the simulation's generator.
  if (list.empty()) return nullptr;
  const auto i = simulationRandom().range(0, static_cast<std::int64_t>(list.size()));
  return list[static_cast<std::size_t>(i)].creep.get();
}

namespace {
// Nearest first, ties in their order: a stable sort of the few targets in place, without the
// buffer std::stable_sort takes at every release.
void sortByDistance(BunkerTargets& list) {
  const auto nearer = [](const BunkerTarget& a, const BunkerTarget& b) { return a.dist < b.dist; };
  // Everything before next is already sorted. For 2, 5, 3 the search finds the place of 5, and the
  // rotation gives 2, 3, 5; landing after equal distances keeps ties in order.
  for (auto next = list.begin(); next != list.end(); ++next)
    std::rotate(std::upper_bound(list.begin(), next, *next, nearer), next, next + 1);
}
}  // namespace

void Bunker::sortListsByDistance() {
  sortByDistance(_targetCreeps);
  sortByDistance(_targetFlyers);
}

// Links the defender to its target and to this bunker, then sets it moving. The target's _tmpPoint
// must be set, as it is read without a test.
void Bunker::sendAt(MonsterBase& defender, MonsterBase& target) {
  defender._targetCreep = &target;
  defender._homeBunker = this;
  defender._hasTarget = true;
  if (defender._pathing == "direct") defender._phase = 1;
  // A copy of where the target stands now; later moves of the target do not change this waypoint.
  const Point at = *target._tmpPoint;
  defender.WaypointTo(at);
  defender.headFor(at);
}

// Level 1 reads the first entry. Unlike searchRange(), a level past the end gives 0 and not the
// last entry.
std::int64_t Bunker::capacityAt(std::int64_t level) const {
  if (!_buildingProps || !_buildingProps->capacity) return 0;
  const auto& levels = *_buildingProps->capacity;
  if (level < 1 || level > static_cast<std::int64_t>(levels.size())) return 0;
  return static_cast<std::int64_t>(levels[static_cast<std::size_t>(level - 1)]);
}

}  // namespace qf
