/*
 * Each pool entry pairs a figure with the job it holds, and an entry without a job is a worker
 * that can be sent. Setup empties the pool and loads the sayings, Spawn appends entries, Assign
 * writes the building into both the entry and its figure, and Remove finds the entry by that
 * building and blanks both again. In live play the figure walks to its job over later ticks; in
 * the catch-up, or when a job ends undrawn, it is put in place at once.
 */
#include "yard/WORKERS.hpp"

#include <cmath>
#include <cstdint>

#include "buildings/BFOUNDATION.hpp"
#include "platform/core/random.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/debug/CallTrace.hpp"
#include "yard/BASE.hpp"
#include "yard/WORKER.hpp"

namespace qf {
namespace {

std::vector<std::string> keys(const std::string& prefix, std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back(KEYS::Get(prefix + std::to_string(n)));
  return out;
}

// An empty list gives an empty saying instead of an index into nothing. The pick draws on the
// cosmetic generator, not on the simulation's, which Spawn uses for places and facings.
std::string draw(const std::vector<std::string>& list) {
  if (list.empty()) return "";
  return list[static_cast<std::size_t>(cosmeticRandom().range(0, static_cast<std::int64_t>(list.size())))];
}

WORKERS::Entry* entryOf(const BFOUNDATION* building) {
  for (WORKERS::Entry& e : WORKERS::_workers())
    if (e.task.is(building)) return &e;
  return nullptr;
}

}  // namespace

Point WORKERS::workPoint(const BFOUNDATION& building) {
  // The footprint picture is the projected first rectangle, (width + height) / 2 high.
  double pictureHeight = 0;
  // A 90 by 70 footprint is 80 high as a picture, so the point lies 40 below the building's
  // position. Without a footprint it is that position itself.
  if (!building._footprint.empty())
    pictureHeight = (building._footprint.front().width + building._footprint.front().height) / 2;
  return {building.x(), building.y() + pictureHeight / 2};
}

void WORKERS::Setup() {
  State& s = state();
  for (Entry& e : s.workers)
    if (e.mc) e.mc->clear();
  s.workers.clear();
  Sayings& say = s.sayings;
  if (BASE::isAshdeepMainYardOrOutpost()) {
    say.assign = keys("ai_worker_comment", {1, 2, 3, 5, 6, 7});
    say.remove = keys("ai_worker_cancel", {1, 2, 3, 4});
    say.doneConstruct = keys("ai_worker_doneconstruct", {1, 2, 3, 4});
  } else {
    say.assign = keys("ui_worker_assign", {1, 2, 3, 4, 5, 6});
    say.remove = keys("ui_worker_remove", {1, 2, 3, 4});
    say.doneConstruct = keys("ui_worker_doneconstruct", {1, 2, 3, 4, 5, 6, 7, 8});
  }
}

WORKERS::Spawned WORKERS::Spawn() {
  Point start{0, 0};
  // Before stage 10 a worker starts at the origin. Later it lands at random on a map centred on 0:
  // with a width of 800, a draw of 0.25 gives x = 400 - 200 = 200.
  if (TUTORIAL::_stage() >= 10) {
    const double w = GLOBAL::_mapWidth(), h = GLOBAL::_mapHeight();
    const double s = simulationRandom().nextDouble();
    const double t = simulationRandom().nextDouble();
    start = {w / 2 - s * w, h / 2 - t * h};
  }
  const double facing = simulationRandom().rangeReal(0, 360);
  std::shared_ptr<WORKER> figure = WORKER::create(MAP::_BUILDINGTOPS(), start, facing);
  _workers().push_back({figure, {}});
  QUESTS::_global()["worder_count"] = static_cast<int>(_workers().size());
  return {figure};
}

void WORKERS::Tick() {
  CallTrace::note("WORKERS.Tick");
  if (!GLOBAL::_render()) return;
  // A tick may not add or remove figures, but walk by index all the same.
  for (std::size_t i = 0; i < _workers().size(); ++i)
    if (std::shared_ptr<WORKER> figure = _workers()[i].mc) figure->Tick();
}

std::optional<WORKERS::Assignment> WORKERS::Assign(BFOUNDATION* building) {
  if (!building) return std::nullopt;
  Entry* chosen = nullptr;
  double nearest = 0;
  for (Entry& e : _workers()) {
    if (e.task || !e.mc) continue;
    // Dropping the fraction lets 2999.9 pass as 2999, while 3000 is refused. It also makes 120.2
    // and 120.9 equal, and a tie stays with the earlier entry.
    const double d = std::trunc(std::hypot(e.mc->x() - building->x(), e.mc->y() - building->y()));
    if (d >= kMaxAssignDistance) continue;
    if (!chosen || d < nearest) {
      chosen = &e;
      nearest = d;
    }
  }
  if (!chosen) return std::nullopt;
  WORKER& figure = *chosen->mc;
  chosen->task = building;
  figure._targetTask = building;
  const Point at = workPoint(*building);
  figure.Target(at, building);
  if (!GLOBAL::_catchup()) {
    std::string saying = draw(_sayings().assign);
    figure.Say(saying, 2000);
    return Assignment{chosen->mc, saying};
  }
  // The catch-up has no time to walk: the worker is there at once.
  figure.setPosition({building->x(), building->y()});
  // This replaces the target set above, leaving one waypoint, 5 above the work point.
  const Point stand{at.x, at.y - 5};
  figure._targetPosition = stand;
  figure._waypoints = {stand};
  building->_hasWorker = true;
  return Assignment{chosen->mc, ""};
}

std::shared_ptr<WORKER> WORKERS::Remove(BFOUNDATION* building, bool done) {
  Entry* e = entryOf(building);
  if (!e) return nullptr;
  e->task = {};
  std::shared_ptr<WORKER> figure = e->mc;
  if (!figure) return nullptr;
  figure->_targetTask = {};
  building->_hasWorker = false;
  if (GLOBAL::_render()) {
    // It walks on along the path it is on and comes to rest at its end.
    figure->Say(draw(done ? _sayings().doneConstruct : _sayings().remove), 2000);
  } else {
    // With the target equal to the position and no waypoints left, no walk from the ended job
    // remains.
    const Point aside{building->x() + 20, building->y() + 80};
    figure->setPosition(aside);
    figure->_targetPosition = aside;
    figure->_waypoints.clear();
  }
  return figure;
}

void WORKERS::Say(const std::string& text, std::shared_ptr<WORKER> figure, int ms) {
  if (!figure) {
    if (_workers().empty() || !_workers().front().mc) return;
    figure = _workers().front().mc;
    // The first worker gets its new target even if it has a job; its entry keeps the task.
    figure->Target({figure->x() + 20, figure->y() + 150});
    figure->Move();
    figure->Update();
  }
  figure->Say(text, ms);
}

}  // namespace qf
