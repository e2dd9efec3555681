/*
 * Carries a planning from its entry directions to a finished raid. Trigger lays out the directions
 * and Process asks for one path at a time; the answer comes back through onProcess, which moves
 * solsProcessed on and requests the next, so that counter is both the direction awaited and the
 * number of answers stored. Once all have answered, beginProcessB totals the tower fire on each
 * path, sorts a copy, picks by intelligence and composes the raid through the derived planner's
 * weight and composeRoles. A direction that finds no target ends the whole planning.
 */
#include "ai/PLANNER.hpp"

#include "ai/ASHDEEP_EMERGENCE_PROCESS.hpp"
#include "ai/PROCESS3.hpp"
#include "ai/PROCESS4.hpp"
#include "ai/PROCESS5.hpp"
#include "ai/PROCESS7.hpp"
#include "ai/PROCESS_ASHDEEP1.hpp"
#include "ai/WMATTACK.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BRESOURCE.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BTRAP.hpp"
#include "buildings/BUILDING6.hpp"
#include "buildings/BWALL.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CoreBuildings.hpp"
#include "pathing/PATHING.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"

namespace qf {

// Through byLevel the last index is reached only at a level factor of 1, so C12 starts at yard
// level 40: at level 39 the index is 3 x 0.975, cut to 2, which is C10.
const std::vector<std::string> RaidRoleLists::_tanks = {"C2", "C6", "C10", "C12"};
// The doubled C11 widens its range: with a last index of 5, a level factor of 0.8 already gives
// index 4.
const std::vector<std::string> RaidRoleLists::_dps = {"C1", "C4", "C7", "C8", "C11", "C11"};
const std::vector<std::string> RaidRoleLists::_looters = {"C3", "C9", "C14"};
const std::vector<std::string> RaidRoleLists::_fodder = {"C1", "C1", "C1", "C3", "C8", "C9"};
const std::vector<std::string> RaidRoleLists::_kamikaze = {"C5"};
const std::vector<std::string> RaidRoleLists::_ashdeepTanks = {"IC2", "IC2", "IC2", "IC2", "IC7"};
const std::vector<std::string> RaidRoleLists::_ashdeepDps = {"IC1", "IC1", "IC2", "IC3", "IC4", "IC6", "IC7", "IC8"};
const std::vector<std::string> RaidRoleLists::_ashdeepLooters = {"IC3", "IC3", "IC3", "IC6"};
const std::vector<std::string> RaidRoleLists::_ashdeepHunters = {"IC1", "IC1", "IC2", "IC5"};

namespace {

constexpr double kDegreesToRadians = 0.0174532925;
// A target closer to the entry than this pushes the spawn ring out by the difference.
constexpr double kNearTargetPush = 100;

Point gridPositionOf(const BFOUNDATION& building) { return GRID::FromISO(building._position.x, building._position.y); }

double plannerDistance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A building without a footprint counts as a point: the empty rectangle leaves its centre on its
// corner.
Rect plannerFootprint(const BFOUNDATION& building) {
  return building._footprint.empty() ? Rect{} : building._footprint.front();
}

// Every count of the raid starts at 0, kinds in id order (the raid's rows keep that order).
value::Json emptyRaid() {
  value::Json raid = value::Json::object();
  for (int n = 1; n <= 15; ++n) raid["C" + std::to_string(n)] = 0;
  for (int n = 1; n <= 8; ++n) raid["IC" + std::to_string(n)] = 0;
  return raid;
}

}  // namespace

// The planners must be owned by a shared_ptr, as Process takes weak_from_this(); without an owner
// that pointer is empty and every path answer would be dropped.
std::shared_ptr<IPROCESS> CreatePlanner(const std::string& processClass) {
  if (processClass == "PROCESS3") return std::make_shared<PROCESS3>();
  if (processClass == "PROCESS4") return std::make_shared<PROCESS4>();
  if (processClass == "PROCESS5") return std::make_shared<PROCESS5>();
  if (processClass == "PROCESS7") return std::make_shared<PROCESS7>();
  if (processClass == "PROCESS_ASHDEEP1") return std::make_shared<PROCESS_ASHDEEP1>();
  if (processClass == "ASHDEEP_EMERGENCE_PROCESS") return std::make_shared<ASHDEEP_EMERGENCE_PROCESS>();
  return nullptr;
}

// --- the contract ---

void IPROCESS::Trigger(double intelligence) {
  _intelligence = intelligence;
  _inProgress = true;
  _solutions.clear();
  const double width = GLOBAL::_mapWidth(), height = GLOBAL::_mapHeight();
  const int directions = WMATTACK::_attackResolution();
  for (int i = 0; i < directions; ++i) {
    Solution s;
    s.degrees = 360.0 / directions * i;
    // The entries lie on an ellipse round the grid origin with the map's width and height as its
    // radii: 0 degrees gives (width, 0) and 90 degrees gives about (0, height).
    s.entryPoint = {width * std::cos(s.degrees * kDegreesToRadians), height * std::sin(s.degrees * kDegreesToRadians)};
    _solutions.push_back(std::move(s));
  }
  // Reset before Process, which captures the counter. Direction 0 is then read without a check, so
  // the attack resolution has to be at least 1.
  solsProcessed = 0;
  Process(_solutions[0]);
}

void IPROCESS::Process(Solution& solution) {
  BFOUNDATION* target = nullptr;
  double best = 0;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!isTarget(*b)) continue;
    const double d = plannerDistance(solution.entryPoint, gridPositionOf(*b));
    // The strict comparison keeps the first building found when two are equally near.
    if (!target || d < best) target = b, best = d;
  }
  if (!target) {
    finishWithoutTarget();
    return;
  }
  solution.targetBuilding = target;
  noteTarget(solution, *target);
  const Rect footprint = plannerFootprint(*target);
  // Targets are compared in grid coordinates, but the path is requested in screen coordinates, so
  // the entry point is converted here.
  const Point start = GRID::ToISO(solution.entryPoint.x, solution.entryPoint.y, 0);
  const Rect goal{target->_position.x, target->_position.y, footprint.width, footprint.height};
  // The planner may be replaced before its answer comes: the answer then finds nobody.
  std::weak_ptr<IPROCESS> self = weak_from_this();
  // Captured before the request, so an answer counts only while its direction is still awaited: a
  // second answer for direction 3 finds the counter at 4 and is ignored.
  const unsigned awaited = solsProcessed;
  PATHING::GetPath(start, goal, [self, awaited](const std::vector<Point>& path, BFOUNDATION* at, bool aborted) {
    std::shared_ptr<IPROCESS> planner = self.lock();
    if (planner && planner->_inProgress && planner->solsProcessed == awaited) planner->onProcess(path, at, aborted);
  });
}

void IPROCESS::onProcess(const std::vector<Point>& path, BFOUNDATION*, bool) {
  if (solsProcessed >= _solutions.size()) return;
  Solution& s = _solutions[solsProcessed];
  s.wayPoints = path;
  // This is the number of points, not a measured length. An empty path gives 0 and still moves the
  // planning on.
  s.distanceToTarget = static_cast<int>(path.size());
  ++solsProcessed;
  requestNext();
}

void IPROCESS::requestNext() {
  if (solsProcessed < _solutions.size())
    Process(_solutions[solsProcessed]);
  else
    beginProcessB();
}

// Clearing the flag first makes the callback in Process ignore an answer that arrives later.
void IPROCESS::finishWithoutTarget() {
  _inProgress = false;
  if (handoff.noTarget)
    handoff.noTarget();
  else
    WMATTACK::NoTarget();
}

void IPROCESS::beginProcessB() {
  for (Solution& s : _solutions) ProcessB(s);
  std::vector<Solution> sorted = sortedSolutions();
  // The list runs from most fire to least, so a higher intelligence takes a less exposed
  // direction. The clamp keeps an intelligence outside 0 to 1 within the list.
  Solution chosen = sorted[static_cast<std::size_t>(std::clamp(choiceIndex(_intelligence), 0, int(sorted.size()) - 1))];
  // The raid is written to the chosen copy alone; the entries of _solutions keep an empty attack.
  ProcessC(chosen);
  _inProgress = false;
  if (handoff.queue)
    handoff.queue(chosen);
  else
    WMATTACK::Queue(chosen);
}

// Samples every processStepResolution-th point and multiplies by the same step, so a sample stands
// for the points skipped after it: 10 points at step 3 are read at 0, 3, 6 and 9. The lower bound
// of 1 on the stride keeps the loop advancing. The total is added to damageTaken, so a second call
// on the same solution would count the fire twice.
void IPROCESS::ProcessB(Solution& solution) {
  const std::size_t stride = static_cast<std::size_t>(std::max(processStepResolution, 1));
  for (std::size_t i = 0; i < solution.wayPoints.size(); i += stride)
    solution.damageTaken +=
        WMATTACK::_damageBias() * processStepResolution * WMATTACK::dpsAtPoint(solution, solution.wayPoints[i]);
}

void IPROCESS::ProcessC(Solution& solution) { compose(solution, measure(solution)); }

double WMATTACK::dpsAtPoint(const Solution&, const Point& screen) {
  const Point at = GRID::FromISO(screen.x, screen.y);
  double fire = 0;
  for (BTOWER* tower : InstanceManager::getInstancesByClass<BTOWER>()) {
    // A tower being built, upgraded or fortified does not count.
    if (tower->_countdownBuild.Get() != 0 || tower->_countdownUpgrade.Get() != 0 ||
        tower->_countdownFortify.Get() != 0)
      continue;
    // A tower without a shot interval never fires: it adds nothing (rather than infinity).
    if (tower->_rate <= 0) continue;
    const Rect footprint = plannerFootprint(*tower);
    const Point corner = gridPositionOf(*tower);
    const Point centre{corner.x + footprint.width / 2, corner.y + footprint.height / 2};
    // The range is measured on the grid from the footprint's centre, and a point exactly at the
    // range is outside. Damage 50 at a rate of 20 adds 2.5.
    if (plannerDistance(centre, at) < tower->_range) fire += double(tower->damage()) / tower->_rate;
  }
  return fire;
}

// --- the choice ---

std::vector<Solution> IPROCESS::sortedSolutions() const {
  std::vector<Solution> sorted = _solutions;
  const bool third = hasThirdKey();
  // The sort is stable, so directions equal in all keys stay in entry order and the same yard
  // gives the same choice.
  std::stable_sort(sorted.begin(), sorted.end(), [this, third](const Solution& a, const Solution& b) {
    if (a.damageTaken != b.damageTaken) return a.damageTaken > b.damageTaken;
    if (a.distanceToTarget != b.distanceToTarget) return a.distanceToTarget > b.distanceToTarget;
    return third && thirdKey(a) < thirdKey(b);
  });
  return sorted;
}

int IPROCESS::choiceIndex(double intelligence) {
  // With 16 directions an intelligence of 0.5 gives 7.5, cut to 7, and 1 gives 15, the last entry.
  return value::toInt32(std::trunc((WMATTACK::_attackResolution() - 1) * intelligence));
}

// --- the composition ---

IPROCESS::Frame IPROCESS::measure(const Solution& solution) const {
  Frame f;
  double yardWeight = 0;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    yardWeight += weight(*b) * WMATTACK::_attackVolumeAmplifier();
  // Intelligence scales the raid from half the yard's weight at 0 to all of it at 1: a weight of
  // 40 at 0.5 gives 40 x 0.75 = 30.
  f.volume = std::trunc(yardWeight * (0.5 * _intelligence + 0.5));
  f.levelFactor = std::clamp(BASE::BaseLevel().level / 40.0, 0.0, 1.0);
  f.distance = 0.25 * GLOBAL::_mapWidth();
  // A target gone since its path was asked for no longer pulls the ring out.
  if (const BFOUNDATION* target = solution.targetBuilding.get()) {
    const double near = plannerDistance(solution.entryPoint, gridPositionOf(*target));
    // A target 60 from the entry adds 40 to the spawn distance.
    if (near < kNearTargetPush) f.distance += kNearTargetPush - near;
  }
  f.withFire = solution.damageTaken > 0;
  return f;
}

void IPROCESS::compose(Solution& solution, const Frame& frame) const {
  // Starting from zeros fixes the order of the kinds whatever order the roles are written in; the
  // zero rows are dropped again below. The distances are not filtered, so they can name a kind
  // that has no count.
  solution.attack = emptyRaid();
  solution.distances = value::Json::object();
  composeRoles(solution, frame);
  value::Json kept = value::Json::object();
  for (const auto& [kind, count] : solution.attack.items())
    if (value::toInt64(count) != 0) kept[kind] = count;
  solution.attack = std::move(kept);
}

double IPROCESS::levelOneSpeed(std::string_view kind) {
  const CreatureRow* row = CREATURELOCKER::_creatures().find(kind);
  return row ? row->stat("speed", 1) : 0;
}

// The index is cut towards zero and clamped, so the list must not be empty. The result refers into
// the list, which has to outlive it.
const std::string& IPROCESS::pick(const std::vector<std::string>& list, double index) {
  const int i = std::clamp(value::toInt32(std::trunc(index)), 0, int(list.size()) - 1);
  return list[static_cast<std::size_t>(i)];
}

const std::string& IPROCESS::byLevel(const std::vector<std::string>& list, double levelFactor) {
  return pick(list, double(list.size() - 1) * levelFactor);
}

// Equal travel time makes the kinds arrive together apart from their offsets: at distance 400 a
// first role of speed 2 fixes the time at 200, and a second of speed 3 with offset 25 spawns at
// 625. Counts below 1 are skipped because setCount would cut them to 0.
std::optional<double> IPROCESS::setDistances(Solution& solution, const std::vector<Role>& roles, double distance) {
  std::optional<double> travel;
  for (const Role& role : roles) {
    if (role.count < 1) continue;
    const double speed = levelOneSpeed(role.kind);
    if (!travel && speed > 0) travel = distance / speed;
    if (travel) solution.distances[role.kind] = role.offset + *travel * speed;
  }
  return travel;
}

// Rounding up can create a monster after the distances were set: a count of 0.8 gets none, then
// halves to 1 and needs one here. Distances already set are left alone.
void IPROCESS::fillMissingDistances(Solution& solution, const std::vector<Role>& roles, double distance,
                                    std::optional<double> travel) {
  for (const Role& role : roles) {
    if (role.count < 1 || solution.distances.contains(role.kind)) continue;
    const double speed = levelOneSpeed(role.kind);
    if (!travel && speed > 0) travel = distance / speed;
    if (travel) solution.distances[role.kind] = role.offset + *travel * speed;
  }
}

double IPROCESS::halvedUp(double count, double divisor) { return std::ceil(count / divisor); }

void IPROCESS::setCount(Solution& solution, const std::string& kind, double count) {
  solution.attack[kind] = value::toInt64(std::trunc(count));
}

// Adds to what the kind already has, so a kind picked several times keeps all its shares, where
// setCount would overwrite them.
void IPROCESS::addCount(Solution& solution, const std::string& kind, double count) {
  solution.attack[kind] = value::toInt64(solution.attack.value(kind, value::Json(0))) + value::toInt64(std::trunc(count));
}

// --- building kinds the planners weigh and target ---

bool IPROCESS::isSpecialOrDefenceOrHarvester(const BFOUNDATION& b) {
  return b._class == "special" || dynamic_cast<const BTOWER*>(&b) || dynamic_cast<const BTRAP*>(&b) ||
         dynamic_cast<const BWALL*>(&b) || dynamic_cast<const BRESOURCE*>(&b);
}

bool IPROCESS::isTrapOrWall(const BFOUNDATION& b) {
  return dynamic_cast<const BTRAP*>(&b) || dynamic_cast<const BWALL*>(&b);
}

// Reads the record's class name, whereas isTrapOrWall goes by the C++ type.
bool IPROCESS::isTrapOrWallClass(const BFOUNDATION& b) { return b._class == "trap" || b._class == "wall"; }

bool IPROCESS::isUnlootedStore(const BFOUNDATION& b) {
  if (b.health() <= 0 || b._looted) return false;
  return dynamic_cast<const BRESOURCE*>(&b) || dynamic_cast<const BUILDING6*>(&b) ||
         dynamic_cast<const BUILDING14*>(&b);
}

}  // namespace qf
