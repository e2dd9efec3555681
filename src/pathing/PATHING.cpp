#include "pathing/PATHING.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BMUSHROOM.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scratch.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {

namespace {

using pathing::kGridHeight;
using pathing::kGridWidth;
using pathing::kNodes;
using pathing::nodeIndex;

constexpr int kIgnoreWallsKey = 1000000;
constexpr int kOffGridStepNodes = 5;
constexpr int kOffGridMaxSteps = 2000;
constexpr int kNearTarget = 20;

// A node position, kept in doubles until it is known to be on the grid (points from far
// off the yard would not fit a whole number).
struct NodePoint {
  double x, y;
};

NodePoint nodeOfFlat(Point flat) {
  return {std::trunc(flat.x * 0.1 + kGridWidth / 2), std::trunc(flat.y * 0.1 + kGridHeight / 2)};
}

bool onGrid(NodePoint n) {
  return PATHING::state().gridBuilt && n.x >= 0 && n.x < kGridWidth && n.y >= 0 && n.y < kGridHeight;
}

int indexOf(NodePoint n) { return nodeIndex(static_cast<int>(n.x), static_cast<int>(n.y)); }
int keyOf(NodePoint n) { return pathing::nodeKeyOf(static_cast<int>(n.x), static_cast<int>(n.y)); }

Point screenOfNode(double x, double y) {
  Point p{x, y};
  return PATHING::ToISO(PATHING::LocalGlobal(p));
}

// Gives an entry its answer: to its callback, or to its walker while that monster lives.
void giveAnswer(const PATHINGfloodobject::Entry& entry, const PATHING::Waypoints& points, BFOUNDATION* building,
             bool aborted) {
  if (entry.callback) {
    entry.callback(points, building, aborted);
  } else if (MonsterBase* walker = entry.walker.get()) {
    walker->setWaypoints(points, building, aborted);
  }
}


// Answers with the straight pair: the answer for requests the grid cannot hold.
void answerStraight(const PATHINGfloodobject::Entry& entry, Point s, Point t, BFOUNDATION* building) {
  if (!entry.callback && !entry.walker) return;
  Scratch<Point> path;
  path->assign({s, t});
  giveAnswer(entry, *path, building, false);
}

std::unique_ptr<pathing::Flood> takeFromPool(PATHING::State& s) {
  if (s.pool.empty()) {
    ++s.floodsMade;
    return std::make_unique<pathing::Flood>();
  }
  std::unique_ptr<pathing::Flood> f = std::move(s.pool.back());
  s.pool.pop_back();
  return f;
}

// Start records made with the grid, so a battle's path requests from new places take kept
// ones instead of making them mid-step.
constexpr int kSpareStarts = 512;
// Requests a start record holds before its list grows: a crowd dropped at one point asks
// from the same node.
constexpr std::size_t kStartRoom = 16;
// Floods kept between grows and flood entries kept for new targets, before their lists grow.
constexpr std::size_t kFloodRoom = 256;
// Flood arrays made with a yard at most (each holds two numbers a grid node).
constexpr std::size_t kKeptFloodsAtMost = 48;
// Wide entry lists, and the requests a whole crowd may have waiting at once (aborted together).
constexpr std::size_t kWideEntryLists = 16, kWideEntryRoom = 512, kCrowdWaiting = 1024;

// Keeps an emptied start record, with the room of its entry list, for a later request.
void spareStart(PATHING::State& s, std::map<int, PATHINGfloodobject::StartRecord>& starts,
                std::map<int, PATHINGfloodobject::StartRecord>::iterator it) {
  auto node = starts.extract(it);
  std::vector<PATHINGfloodobject::Entry>& list = node.mapped().callbackfunctions;
  list.clear();
  // A widened list goes back to the wide ones, the record takes a narrow room back.
  if (list.capacity() > kStartRoom && !s.narrowEntryLists.empty() &&
      s.wideEntryLists.size() < s.wideEntryLists.capacity()) {
    s.wideEntryLists.push_back(std::move(list));
    list = std::move(s.narrowEntryLists.back());
    s.narrowEntryLists.pop_back();
  }
  s.spareStarts.push_back(std::move(node));
}

void keepSpareStarts(PATHING::State& s) {
  s.pool.reserve(kFloodRoom);
  s.spareFloods.reserve(kFloodRoom);
  if (s.wideEntryLists.capacity() == 0) {
    s.wideEntryLists.reserve(kWideEntryLists);
    s.wideEntryLists.resize(kWideEntryLists);
    for (auto& list : s.wideEntryLists) list.reserve(kWideEntryRoom);
    s.narrowEntryLists.reserve(kWideEntryLists);
  }
  // The outermost lists of an abort and of a grow get their room now (Setup runs outside both).
  {
    Scratch<PATHINGfloodobject::Entry> aborted;
    aborted->reserve(kCrowdWaiting);
    Scratch<std::shared_ptr<PATHINGfloodobject>> waiting;
    waiting->reserve(kFloodRoom);
  }
  if (s.spareStarts.size() >= kSpareStarts) return;
  s.spareStarts.reserve(kSpareStarts);
  std::map<int, PATHINGfloodobject::StartRecord> made;
  for (int i = static_cast<int>(s.spareStarts.size()); i < kSpareStarts; ++i)
    made.try_emplace(i).first->second.callbackfunctions.reserve(kStartRoom);
  while (!made.empty()) s.spareStarts.push_back(made.extract(made.begin()));
}

// Marks every flood dropped and hands its arrays back; the map itself is the caller's.
void dropFloods(PATHING::State& s, std::map<int, std::shared_ptr<PATHINGfloodobject>>& floods) {
  for (auto& [key, f] : floods) {
    f->dropped = true;
    f->pending = 0;
    while (!f->startpoints.empty()) spareStart(s, f->startpoints, f->startpoints.begin());
    if (f->flood) s.pool.push_back(std::move(f->flood));
  }
  // A flood still held (a grow in progress) goes with its holder; the rest are kept.
  for (auto it = floods.begin(); it != floods.end();) {
    auto next = std::next(it);
    if (it->second.use_count() == 1) s.spareFloods.push_back(floods.extract(it));
    it = next;
  }
}

// The flood entry for `key`: a kept one made fresh, else a new one.
std::shared_ptr<PATHINGfloodobject>& newFlood(PATHING::State& s, int key) {
  if (s.spareFloods.empty()) return s._floods.try_emplace(key, std::make_shared<PATHINGfloodobject>()).first->second;
  auto node = std::move(s.spareFloods.back());
  s.spareFloods.pop_back();
  node.key() = key;
  *node.mapped() = PATHINGfloodobject{};
  return s._floods.insert(std::move(node)).position->second;
}

BFOUNDATION* livingBuildingAt(int index) {
  BFOUNDATION* b = PATHING::state().buildings[index].get();
  return b && b->health() > 0 ? b : nullptr;
}

}  // namespace

PATHING::State::State() : costs(kNodes, 10), buildings(kNodes), wallFlags(kNodes, 0) {}

pathing::CostGrid PATHING::costGrid() {
  const State& s = state();
  const int dearest = std::max(s.maxCost, 20);  // walls count 20 in floods that ignore them
  return {s.costs.data(), s.wallFlags.data(), dearest + dearest / 2};
}

void PATHING::Setup() {
  CallTrace::note("PATHING.Setup");
  State& s = state();
  std::map<int, std::shared_ptr<PATHINGfloodobject>> old = std::exchange(s._floods, {});
  dropFloods(s, old);
  keepSpareStarts(s);
  s.gridBuilt = true;
  std::fill(s.costs.begin(), s.costs.end(), 10);
  std::fill(s.buildings.begin(), s.buildings.end(), BuildingHandle{});
  std::fill(s.wallFlags.begin(), s.wallFlags.end(), 0);
  s.maxCost = 10;
  s.resetRequested = false;
}

void PATHING::Cleanup() {
  CallTrace::note("PATHING.Cleanup");
  State& s = state();
  std::map<int, std::shared_ptr<PATHINGfloodobject>> old = std::exchange(s._floods, {});
  dropFloods(s, old);
  s.pool.clear();
  s.spareFloods.clear();
  s.gridBuilt = false;
  std::fill(s.buildings.begin(), s.buildings.end(), BuildingHandle{});
  std::fill(s.wallFlags.begin(), s.wallFlags.end(), 0);
  s.resetRequested = false;
}

void PATHING::KeepFloods(std::size_t floods) {
  State& s = state();
  const std::size_t wanted = std::min(floods, kKeptFloodsAtMost);
  while (s.floodsMade < wanted) {
    s.pool.push_back(std::make_unique<pathing::Flood>());
    ++s.floodsMade;
  }
  // And their entries (map node and object), numbered apart from any in use.
  std::map<int, std::shared_ptr<PATHINGfloodobject>> made;
  for (std::size_t i = s.spareFloods.size() + s._floods.size(); i < wanted; ++i)
    made.try_emplace(static_cast<int>(i), std::make_shared<PATHINGfloodobject>());
  while (!made.empty()) s.spareFloods.push_back(made.extract(made.begin()));
}

void PATHING::Clear() {
  State& s = state();
  // The map is replaced before anyone hears of it, so requests made from inside an abort
  // start fresh floods.
  std::map<int, std::shared_ptr<PATHINGfloodobject>> old = std::exchange(s._floods, {});
  Scratch<PATHINGfloodobject::Entry> aborted;
  for (auto& [key, f] : old)
    for (auto& [start, record] : f->startpoints)
      for (PATHINGfloodobject::Entry& e : record.callbackfunctions)
        if (e.callback || e.walker) aborted->push_back(std::move(e));
  dropFloods(s, old);
  Scratch<Point> none;
  for (const PATHINGfloodobject::Entry& e : *aborted) giveAnswer(e, *none, nullptr, true);
}

void PATHING::Cost(Point buildingScreen, const Rect& rect, int cost) {
  State& s = state();
  const Point flat = FromISO(buildingScreen);
  const NodePoint n = nodeOfFlat({flat.x + rect.x, flat.y + rect.y});
  for (double x = n.x; x < n.x + rect.width * 0.1; ++x) {
    for (double y = n.y; y < n.y + rect.height * 0.1; ++y) {
      if (!onGrid({x, y})) continue;
      std::int32_t& c = s.costs[indexOf({x, y})];
      c = std::max(2, c + cost);
      s.maxCost = std::max(s.maxCost, static_cast<int>(c));
    }
  }
  widenFloods();
}

void PATHING::widenFloods() {
  State& s = state();
  const int maxStep = costGrid().maxStep;
  for (auto& [key, f] : s._floods)
    if (f->flood) f->flood->widen(maxStep);
}

void PATHING::rebuildCosts() {
  State& s = state();
  std::fill(s.costs.begin(), s.costs.end(), 10);
  s.maxCost = 10;
  if (!s.gridBuilt) return;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (b->_gridCost.empty()) continue;
    if (!(b->health() > 0 || dynamic_cast<BMUSHROOM*>(b))) continue;
    for (const auto& [rect, cost] : b->_gridCost) Cost({b->x(), b->y()}, rect, cost);
  }
}

void PATHING::Tick() {
  CallTrace::note("PATHING.Tick");
  State& s = state();
  if (s.resetRequested) {
    s.resetRequested = false;
    Clear();
    rebuildCosts();
  }
  grow();
}

// Measured with bench/pathing_bench.cpp: BM_FullFloodDefendedYard expands the 21648 nodes of
// a defended yard's full flood in about 333 us here (some 65000 a ms, on a loaded machine), so
// 60000 a ms keeps a run's 25 ms' worth within 25 ms. A flood's 5 ms' worth (300000) is
// more than the whole grid: every flood answers its requests in the run it is grown.
const int PATHING::kExpansionsPerMs = 60000;

int PATHING::expansionBudget(int waitingFloods) {
  return std::max(5, 25 / std::max(1, waitingFloods)) * kExpansionsPerMs;
}

void PATHING::grow() {
  State& s = state();
  Scratch<std::shared_ptr<PATHINGfloodobject>> waiting;
  for (auto& [key, f] : s._floods)
    if (f->pending > 0) waiting->push_back(f);
  if (waiting->empty()) return;
  const std::int64_t budget = expansionBudget(static_cast<int>(waiting->size()));
  const std::optional<int> fixedWaves = seam().wavesPerRun;
  const std::function<void()>& afterWave = seam().afterWave;
  for (const std::shared_ptr<PATHINGfloodobject>& f : *waiting) {
    if (f->dropped || f->pending <= 0) continue;
    const std::int64_t started = f->flood->expandedCount();
    int waves = 0;
    while (true) {
      const bool grew = f->flood->wave();
      if (afterWave) afterWave();
      checkStarts(*f);
      ++waves;
      if (!grew || f->dropped || f->pending <= 0) break;
      if (fixedWaves ? waves >= *fixedWaves : f->flood->expandedCount() - started >= budget) break;
    }
  }
}

void PATHING::checkStarts(PATHINGfloodobject& f) {
  // Requests made while answers go out wait for a later check, even on the same start.
  const std::uint64_t limit = state().nextSerial;
  int after = INT_MIN;
  while (!f.dropped) {
    auto it = f.startpoints.upper_bound(after);
    if (it == f.startpoints.end()) return;
    after = it->first;
    const int index = nodeIndex(after / 1000, after % 1000);
    if (!f.flood->reached(index)) continue;
    std::vector<PATHINGfloodobject::Entry>& entries = it->second.callbackfunctions;
    auto firstNew = std::find_if(entries.begin(), entries.end(),
                                 [limit](const PATHINGfloodobject::Entry& e) { return e.serial >= limit; });
    Scratch<PATHINGfloodobject::Entry> due;
    due->assign(std::make_move_iterator(entries.begin()), std::make_move_iterator(firstNew));
    entries.erase(entries.begin(), firstNew);
    if (entries.empty()) spareStart(state(), f.startpoints, it);
    for (const PATHINGfloodobject::Entry& e : *due) {
      if (f.dropped) return;
      --f.pending;
      readBack(f, index, e);
    }
  }
}

void PATHING::readBack(PATHINGfloodobject& f, int startIndex, const PATHINGfloodobject::Entry& entry) {
  const pathing::Flood& flood = *f.flood;
  // Only a fighting monster's walk is part of a battle. The walks of the yard's life (housed
  // monsters, workers) and the raid planner's look-ahead draw their spread from the cosmetic
  // stream, so a battle ends the same whether or not the yard around it is peopled and shown.
  const MonsterBase* walker = entry.walker.get();
  const bool fighting = walker && walker->_behaviour != Behaviour::Housing && walker->_behaviour != Behaviour::Pen;
  Random& random = fighting ? simulationRandom() : cosmeticRandom();
  int cx = startIndex / kGridHeight, cy = startIndex % kGridHeight;
  int d = flood.depth(startIndex);
  Scratch<Point> path;
  Waypoints& waypoints = *path;
  waypoints.push_back(screenOfNode(cx, cy));
  while (true) {
    int candidate = -1;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if ((dx == 0 && dy == 0) || !pathing::onGrid(cx + dx, cy + dy)) continue;
        const int n = nodeIndex(cx + dx, cy + dy);
        const int nd = flood.depth(n);
        if (nd <= 0 || nd >= d) continue;
        candidate = n;
        d = nd;
        if (!entry.ignoreWalls && waypoints.size() > 1) {
          if (BFOUNDATION* wall = livingBuildingAt(n)) {
            // A monster ahead of a wall waits there a little while it breaks it.
            const int copies = (static_cast<int>(wall->_lvl.Get()) ^ 2) + 1;
            const Point last = waypoints.back();
            waypoints.insert(waypoints.end(), static_cast<std::size_t>(std::max(1, copies)), last);
            giveAnswer(entry, waypoints, wall, false);
            return;
          }
        }
        if (!entry.ignoreWalls && d < kNearTarget && random.nextDouble() < 0.6) {
          // Walkers near the target spread out instead of queueing on one node.
          const int ax = n / kGridHeight, ay = n % kGridHeight;
          int near[36];
          int count = 0;
          for (int a = -3; a <= 3; ++a) {
            for (int b = -3; b <= 3; ++b) {
              if (a == 0 || b == 0 || !pathing::onGrid(ax + a, ay + b)) continue;
              const int m = nodeIndex(ax + a, ay + b);
              const int md = flood.depth(m);
              if (md > 0 && md < kNearTarget) near[count++] = m;
            }
          }
          if (count > 0) candidate = near[random.range(0, count)];
        }
      }
    }
    if (candidate < 0) break;
    cx = candidate / kGridHeight;
    cy = candidate % kGridHeight;
    const double jx = random.rangeReal(-0.2, 0.2);
    const double jy = random.rangeReal(-0.2, 0.2);
    waypoints.push_back(screenOfNode(cx + jx, cy + jy));
  }
  BFOUNDATION* building = entry.building.get();
  const Point t = entry.target;
  const bool targetOffGrid = !onGrid(nodeOfFlat(FromISO({std::trunc(t.x), std::trunc(t.y)})));
  if (!entry.building.get() || targetOffGrid) waypoints.push_back(t);
  giveAnswer(entry, waypoints, building, false);
}

PATHING::Waypoints PATHING::GetPath(Point start, const Rect& target, Callback callback, bool ignoreWalls,
                                    BFOUNDATION* building) {
  request(start, target, {.callback = std::move(callback), .ignoreWalls = ignoreWalls}, building);
  return {};
}

PATHING::Waypoints PATHING::GetPathFor(Point start, const Rect& target, MonsterHandle walker, bool ignoreWalls,
                                       BFOUNDATION* building) {
  request(start, target, {.walker = std::move(walker), .ignoreWalls = ignoreWalls}, building);
  return {};
}

void PATHING::request(Point start, const Rect& target, PATHINGfloodobject::Entry entry, BFOUNDATION* building) {
  State& s = state();
  const bool ignoreWalls = entry.ignoreWalls;
  const Point sPoint{std::trunc(start.x), std::trunc(start.y)};
  const Point t{target.x, target.y};
  NodePoint from = nodeOfFlat(FromISO(sPoint));
  const NodePoint to = nodeOfFlat(FromISO({std::trunc(target.x), std::trunc(target.y)}));
  const bool startOn = onGrid(from), targetOn = onGrid(to);
  if (!targetOn) {
    answerStraight(entry, sPoint, t, building);
    return;
  }
  if (!startOn) {
    // Walk in from far off the yard along the line to the target.
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length * kOffGridStepNodes, uy = dy / length * kOffGridStepNodes;
    NodePoint p = from;
    for (int step = 0; step < kOffGridMaxSteps && !onGrid({std::trunc(p.x), std::trunc(p.y)}); ++step) {
      p.x += ux;
      p.y += uy;
    }
    from = {std::trunc(p.x), std::trunc(p.y)};
    // A walk that skipped past a target at the very edge never finds the grid: answered
    // straight, as a target off the grid is, instead of waiting for ever.
    if (!onGrid(from)) {
      answerStraight(entry, sPoint, t, building);
      return;
    }
  }
  const int targetKey = keyOf(to);
  const int floodKey = targetKey + (ignoreWalls ? kIgnoreWallsKey : 0);
  auto existing = s._floods.find(floodKey);
  const bool made = existing == s._floods.end();
  std::shared_ptr<PATHINGfloodobject>& f = made ? newFlood(s, floodKey) : existing->second;
  if (made) {
    f->ignoreWalls = ignoreWalls;
    f->flood = takeFromPool(s);
    f->flood->reset(costGrid(), ignoreWalls);
    const int ox = static_cast<int>(to.x), oy = static_cast<int>(to.y);
    for (int i = 0; i < target.width * 0.1; ++i)
      for (int j = 0; j < target.height * 0.1; ++j) f->flood->seed(ox + i, oy + j);
  }
  const int startKey = keyOf(from);
  auto found = f->startpoints.find(startKey);
  if (found == f->startpoints.end()) {
    if (!s.spareStarts.empty()) {
      auto node = std::move(s.spareStarts.back());
      s.spareStarts.pop_back();
      node.key() = startKey;
      found = f->startpoints.insert(std::move(node)).position;
    } else {
      found = f->startpoints.try_emplace(startKey).first;
    }
  }
  PATHINGfloodobject::StartRecord& record = found->second;
  record.startID = startKey;
  record.startPoint = {from.x, from.y};
  entry.building = BuildingHandle(building);
  entry.target = t;
  entry.serial = s.nextSerial++;
  std::vector<PATHINGfloodobject::Entry>& entries = record.callbackfunctions;
  if (entries.size() == entries.capacity() && !s.wideEntryLists.empty() &&
      s.wideEntryLists.back().capacity() > entries.size()) {
    // A crowd asking from one node: its entries move to a wide list, the narrow room goes.
    std::vector<PATHINGfloodobject::Entry> wide = std::move(s.wideEntryLists.back());
    s.wideEntryLists.pop_back();
    for (PATHINGfloodobject::Entry& e : entries) wide.push_back(std::move(e));
    entries.swap(wide);
    wide.clear();
    if (s.narrowEntryLists.size() < s.narrowEntryLists.capacity()) s.narrowEntryLists.push_back(std::move(wide));
  }
  entries.push_back(std::move(entry));
  ++f->pending;
}

void PATHING::RegisterBuilding(const Rect& screenRect, BFOUNDATION* building, bool add) {
  State& s = state();
  const NodePoint n = nodeOfFlat(FromISO({screenRect.x, screenRect.y}));
  for (double x = n.x; x < n.x + screenRect.width * 0.1; ++x) {
    for (double y = n.y; y < n.y + screenRect.height * 0.1; ++y) {
      if (!onGrid({x, y})) continue;
      const int index = indexOf({x, y});
      s.buildings[index] = add ? BuildingHandle(building) : BuildingHandle{};
      s.wallFlags[index] = add && building ? 1 : 0;
    }
  }
}

BFOUNDATION* PATHING::GetBuildingFromISO(Point screen) {
  const NodePoint n = nodeOfFlat(FromISO(screen));
  return onGrid(n) ? state().buildings[indexOf(n)].get() : nullptr;
}

bool PATHING::LineOfSight(double x1, double y1, double x2, double y2, BFOUNDATION* ignored, bool anyBuilding) {
  const NodePoint a = nodeOfFlat(FromISO({x1, y1}));
  const NodePoint b = nodeOfFlat(FromISO({x2, y2}));
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const double angle = std::atan2(b.y - a.y, b.x - a.x);
  for (int i = 0; i < length; ++i) {
    const NodePoint n{std::trunc(a.x + std::cos(angle) * i), std::trunc(a.y + std::sin(angle) * i)};
    if (!onGrid(n)) return true;
    BFOUNDATION* on = livingBuildingAt(indexOf(n));
    if (on && on != ignored && (on->_type == 17 || anyBuilding)) return false;
  }
  return true;
}

Point PATHING::ToISO(Point flat, double height) {
  return {std::trunc(flat.x - flat.y), std::trunc((flat.x + flat.y) * 0.5 - height)};
}

Point PATHING::FromISO(Point screen) {
  return {std::trunc(screen.x * 0.5 + screen.y), std::trunc(screen.y - screen.x * 0.5)};
}

Point& PATHING::LocalGlobal(Point& node) {
  node = {(node.x - kGridWidth / 2) * 10, (node.y - kGridHeight / 2) * 10};
  return node;
}

int PATHING::nodeKey(Point flat) {
  const NodePoint n = nodeOfFlat(flat);
  return onGrid(n) ? keyOf(n) : -1;
}

void PATHING::Wander(Point point, int radius, Callback callback) {
  std::vector<Point> free;
  for (int k = -radius; k < radius; k += 10) {
    for (Point offset : {Point{double(k), double(-radius)}, Point{double(k), double(radius)},
                         Point{double(-radius), double(k)}, Point{double(radius), double(k)}}) {
      const Point p{point.x + offset.x, point.y + offset.y};
      if (GRID::Blocked(p) == 0) free.push_back(p);
    }
  }
  if (free.empty()) return;
  const Point to = free[static_cast<std::size_t>(simulationRandom().range(0, static_cast<std::int64_t>(free.size())))];
  GetPath(point, {to.x, to.y, 10, 10}, std::move(callback));
}

std::string PATHING::getNumberAsHexString(std::uint32_t value, int minimumDigits, bool prefix) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(digits.size()) < minimumDigits)
    digits.insert(0, static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
  return prefix ? "0x" + digits : digits;
}

void PATHING::PlotRandom() {
  const Point to = ToISO({260, 260});
  GetPath(ToISO({-2000, -2000}), {to.x, to.y, 10, 10}, [](const Waypoints&, BFOUNDATION*, bool) {});
}

int PATHING::waitingRequests() {
  int n = 0;
  for (const auto& [key, f] : state()._floods) n += f->pending;
  return n;
}

std::vector<const PATHINGfloodobject::Entry*> PATHING::waitingEntries() {
  std::vector<const PATHINGfloodobject::Entry*> out;
  for (const auto& [key, f] : state()._floods)
    for (const auto& [start, record] : f->startpoints)
      for (const PATHINGfloodobject::Entry& e : record.callbackfunctions) out.push_back(&e);
  return out;
}

int PATHING::floodDepth(int floodKey, int key) {
  const State& s = state();
  auto it = s._floods.find(floodKey);
  const int x = key / 1000, y = key % 1000;
  if (it == s._floods.end() || !it->second->flood || !pathing::onGrid(x, y)) return -1;
  return it->second->flood->depth(nodeIndex(x, y));
}

std::int64_t PATHING::floodExpanded(int floodKey) {
  const State& s = state();
  auto it = s._floods.find(floodKey);
  return it == s._floods.end() || !it->second->flood ? -1 : it->second->flood->expandedCount();
}

int PATHING::nodeCost(int x, int y) {
  return pathing::onGrid(x, y) && state().gridBuilt ? state().costs[nodeIndex(x, y)] : -1;
}

}  // namespace qf
