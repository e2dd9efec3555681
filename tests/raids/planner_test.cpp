// The raid planners: the sixteen directions, one path request at a time, the fire along each
// path, the choice by intelligence, the yard's weight and the tribe planners' raids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ai/PLANNER.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BTOWER.hpp"
#include "p57_fixture.hpp"
#include "rendering/GRID.hpp"

namespace qf::test {
namespace {

using PlannedCounts = std::map<std::string, int>;
using PlannedDistances = std::map<std::string, double>;

PlannedCounts countsOf(const Solution& s) {
  PlannedCounts out;
  for (const auto& [kind, count] : s.attack.items()) out[kind] = static_cast<int>(count.get<std::int64_t>());
  return out;
}

void expectDistances(const Solution& s, const PlannedDistances& expected, const std::string& label) {
  std::map<std::string, double> got;
  for (const auto& [kind, d] : s.distances.items()) got[kind] = d.get<double>();
  ASSERT_EQ(got.size(), expected.size()) << label << ": " << s.distances.dump();
  for (const auto& [kind, d] : expected) {
    ASSERT_TRUE(got.count(kind)) << label << ": no distance for " << kind;
    EXPECT_NEAR(got[kind], d, 0.01) << label << " " << kind;
  }
}

// The planner's answered directions, one made by hand per row.
Solution answeredDirection(double degrees, double fire, int points, double loot = 0, double hitPoints = 0) {
  Solution s;
  s.degrees = degrees;
  s.damageTaken = fire;
  s.distanceToTarget = points;
  s.resourcesGained = loot;
  s.targetHP = hitPoints;
  return s;
}

}  // namespace

// Map width 800 (D = 200), intelligence 1, the "same" preference: the raids the tribe planners
// compose from a volume and a yard level.
TEST_F(PlannerTest, TheTribePlannersComposeTheirRaidsFromVolumeAndLevel) {
  struct Row {
    std::string label, planner;
    double volume;
    int level;
    bool fire;
    PlannedCounts counts;
    PlannedDistances distances;
  };
  const std::vector<Row> rows = {
      {"towers, level 20", "PROCESS3", 63, 20, false, {{"C6", 21}, {"C7", 10}}, {{"C6", 200}, {"C7", 25 + 200 / 1.2}}},
      {"towers, level 40: C12 halved", "PROCESS3", 63, 40, false, {{"C12", 11}, {"C11", 10}},
       {{"C12", 200}, {"C11", 250}}},
      {"towers, level 40, volume 1: halved up to one keeps its role's distance", "PROCESS3", 1, 40, false,
       {{"C12", 1}}, {{"C12", 200}}},
      {"swarm, level 20", "PROCESS4", 60, 20, false, {{"C1", 38}, {"C3", 19}}, {{"C1", 200}, {"C3", 200 / 1.2 * 2.5}}},
      {"swarm, level 0: three shares of C1", "PROCESS4", 60, 0, false, {{"C1", 57}}, {{"C1", 200}}},
      {"swarm, volume 1: distances without counts", "PROCESS4", 1, 20, false, {},
       {{"C1", 200}, {"C3", 200 / 1.2 * 2.5}}},
      {"kamikaze with fire", "PROCESS5", 30, 20, true, {{"C3", 63}, {"C6", 19}, {"C5", 5}},
       {{"C6", 200}, {"C5", 40 + 200 / 1.2 * 0.9}, {"C3", 80 + 200 / 1.2 * 2.5}}},
      {"kamikaze without fire", "PROCESS5", 30, 20, false, {{"C3", 25}, {"C5", 5}},
       {{"C5", 240}, {"C3", 80 + 200 / 0.9 * 2.5}}},
      {"kamikaze, volume 0", "PROCESS5", 0, 20, false, {{"C5", 1}}, {{"C5", 240}}},
      {"nerd with fire", "PROCESS7", 40, 20, true, {{"C9", 20}, {"C6", 20}}, {{"C6", 200}, {"C9", 200 / 1.2 * 1.6}}},
      {"nerd with fire, odd volume", "PROCESS7", 41, 20, true, {{"C9", 20}, {"C6", 20}},
       {{"C6", 200}, {"C9", 200 / 1.2 * 1.6}}},
      {"nerd, level 40, no fire: C14 / 2.5", "PROCESS7", 40, 40, false, {{"C14", 16}}, {{"C14", 200}}},
      {"ashdeep, level 5: hunters replace the dealers", "PROCESS_ASHDEEP1", 40, 5, false, {{"IC2", 10}, {"IC1", 25}},
       {{"IC2", 200}, {"IC1", 200 / 1.1}}},
      {"ashdeep, level 20", "PROCESS_ASHDEEP1", 40, 20, false, {{"IC2", 10}, {"IC3", 5}, {"IC1", 25}},
       {{"IC2", 200}, {"IC3", 200 / 1.1 * 2.24}, {"IC1", 200 / 1.1}}},
      {"ashdeep, level 40", "PROCESS_ASHDEEP1", 40, 40, false, {{"IC7", 10}, {"IC8", 5}, {"IC5", 25}},
       {{"IC7", 200}, {"IC8", 200 / 1.1 * 1.25}, {"IC5", 200 / 1.1 * 1.95}}},
  };
  for (const Row& row : rows) {
    std::shared_ptr<IPROCESS> p = planner(row.planner);
    Solution s;
    p->compose(s, {row.volume, std::clamp(row.level / 40.0, 0.0, 1.0), 200, row.fire});
    EXPECT_EQ(countsOf(s), row.counts) << row.label << ": " << s.attack.dump();
    expectDistances(s, row.distances, row.label);
  }
}

// The raid keeps its kinds in id order, whatever order the roles set them in.
TEST_F(PlannerTest, TheRaidListsItsKindsInIdOrder) {
  Solution s;
  planner("PROCESS5")->compose(s, {30, 0.5, 200, true});
  std::vector<std::string> kinds;
  for (const auto& [kind, count] : s.attack.items()) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"C3", "C5", "C6"}));
}

// What each planner counts of a yard: a tower, a wall, a trap, a harvester, a silo, the town
// hall and a decoration, measured with a large amplifier so the weights show whole.
TEST_F(PlannerTest, EachPlannerWeighsTheYardByItsOwnRule) {
  build(20, 300, 0);
  build(17, 300, 200);
  build(24, 300, -200);
  build(1, -300, 0);
  build(6, -300, 200);
  build(14, 0, 0);
  build(55, -300, -200);
  struct Row {
    std::string planner;
    double intelligence, volume;
  };
  for (const Row& row : std::vector<Row>{{"PROCESS3", 1, 426},
                                         {"PROCESS4", 1, 600},
                                         {"PROCESS5", 1, 122},
                                         {"PROCESS7", 1, 430},
                                         {"PROCESS_ASHDEEP1", 1, 530},
                                         {"PROCESS3", 0.5, 319},  // 426 x 0.75, whole part
                                         {"PROCESS3", 0, 213}}) {
    std::shared_ptr<IPROCESS> p = planner(row.planner);
    WMATTACK::_attackVolumeAmplifier() = 100;
    p->_intelligence = row.intelligence;
    Solution s;
    s.entryPoint = {800, 0};
    EXPECT_EQ(p->measure(s).volume, row.volume) << row.planner << " at " << row.intelligence;
  }
}

// D is a quarter of the map width, pushed out when the target lies within 100 of the entry;
// L is the yard level over 40, at most 1.
TEST_F(PlannerTest, TheBaseDistanceGrowsForATargetNearTheEntry) {
  BFOUNDATION& hall = build(14, 0, 0);
  std::shared_ptr<IPROCESS> p = planner("PROCESS4");
  const Point hallGrid = GRID::FromISO(hall._position.x, hall._position.y);
  Solution s;
  s.targetBuilding = &hall;
  s.entryPoint = {hallGrid.x + 800, hallGrid.y};
  EXPECT_DOUBLE_EQ(p->measure(s).distance, 200);
  s.entryPoint = {hallGrid.x + 60, hallGrid.y};
  EXPECT_DOUBLE_EQ(p->measure(s).distance, 240);
  GLOBAL::_mapWidth() = 1200;
  EXPECT_DOUBLE_EQ(p->measure(s).distance, 340);
  const double level = BASE::BaseLevel().level;
  EXPECT_DOUBLE_EQ(p->measure(s).levelFactor, std::clamp(level / 40, 0.0, 1.0));
}

// An 800 map: sixteen directions every 22.5 degrees, direction 0 entering at (800, 0) and 90
// at (0, 800); one path request waits at a time and every answered point is kept.
TEST_F(PlannerTest, ThePlanningWalksSixteenDirectionsOneRequestAtATime) {
  build(14, 0, 0);
  std::shared_ptr<IPROCESS> p = planner("PROCESS4");
  PATHING::seam().wavesPerRun = 1;
  p->Trigger(1);
  ASSERT_EQ(p->_solutions.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(p->_solutions[i].degrees, 22.5 * double(i));
  EXPECT_NEAR(p->_solutions[0].entryPoint.x, 800, 1e-3);
  EXPECT_NEAR(p->_solutions[0].entryPoint.y, 0, 1e-3);
  EXPECT_NEAR(p->_solutions[4].entryPoint.x, 0, 1e-3);
  EXPECT_NEAR(p->_solutions[4].entryPoint.y, 800, 1e-3);
  unsigned answered = 0;
  for (int i = 0; i < 20000 && p->_inProgress; ++i) {
    EXPECT_LE(PATHING::waitingRequests(), 1);
    PATHING::Tick();
    EXPECT_GE(p->solsProcessed, answered);
    answered = p->solsProcessed;
  }
  ASSERT_TRUE(queued);
  for (const Solution& s : p->_solutions) {
    EXPECT_GT(s.distanceToTarget, 0) << s.degrees;
    EXPECT_EQ(s.distanceToTarget, int(s.wayPoints.size())) << s.degrees;
  }
}

// Intelligence 1, 0.5 and 0 take the 16th, 8th and 1st entry of the list sorted by fire
// descending, then path length descending, then the third key ascending.
TEST_F(PlannerTest, TheChoiceIndexFollowsTheIntelligence) {
  EXPECT_EQ(IPROCESS::choiceIndex(1), 15);
  EXPECT_EQ(IPROCESS::choiceIndex(0.5), 7);
  EXPECT_EQ(IPROCESS::choiceIndex(0), 0);
  std::shared_ptr<IPROCESS> p = planner("PROCESS5");
  for (int i = 0; i < 16; ++i)  // fire 15 - i, except two ties broken by length then loot
    p->_solutions.push_back(answeredDirection(22.5 * i, i < 2 ? 15 : 15 - i, i == 1 ? 40 : 30));
  p->_solutions.push_back(answeredDirection(400, 0, 20, 5));
  p->_solutions.push_back(answeredDirection(401, 0, 20, 9));
  const std::vector<Solution> sorted = p->sortedSolutions();
  EXPECT_EQ(sorted[0].degrees, 22.5);  // the longer of the two most fired-on
  EXPECT_EQ(sorted[1].degrees, 0);
  EXPECT_EQ(sorted[sorted.size() - 3].degrees, 22.5 * 15);  // the longest of the fire-free ones
  EXPECT_EQ(sorted.back().degrees, 401);                    // then the most loot last
}

// A request the path finder drops is answered with no points: that direction has neither fire
// nor length, sorts last and wins at intelligence 1.
TEST_F(PlannerTest, ADroppedRequestSortsLastAndWinsAtFullIntelligence) {
  build(14, 0, 0);
  std::shared_ptr<IPROCESS> p = planner("PROCESS4");
  PATHING::seam().wavesPerRun = 1;
  p->Trigger(1);
  for (int i = 0; i < 3; ++i) PATHING::Tick();  // direction 0's flood is still growing
  ASSERT_EQ(p->solsProcessed, 0u);
  PATHING::Clear();
  EXPECT_EQ(p->_solutions[0].distanceToTarget, 0);
  EXPECT_EQ(p->solsProcessed, 1u);
  PATHING::seam().wavesPerRun = 400;
  for (int i = 0; i < 200 && p->_inProgress; ++i) PATHING::Tick();
  ASSERT_TRUE(queued);
  EXPECT_EQ(queued->degrees, 0);
  EXPECT_EQ(queued->distanceToTarget, 0);
  EXPECT_EQ(p->sortedSolutions().back().degrees, 0);
}

// A yard without a target: no request, nothing queued, and the planning says it has ended.
TEST_F(PlannerTest, AYardWithoutATargetQueuesNothing) {
  build(55, 0, 0);
  BFOUNDATION& hall = build(14, 300, 0);
  hall._looted = true;
  for (const std::string& name : {"PROCESS3", "PROCESS4", "PROCESS5", "PROCESS7"}) {
    std::shared_ptr<IPROCESS> p = planner(name);
    const int before = endedWithoutTarget;
    runPlanning(*p);
    EXPECT_FALSE(p->_inProgress) << name;
    EXPECT_EQ(endedWithoutTarget, before + 1) << name;
    EXPECT_EQ(PATHING::waitingRequests(), 0) << name;
  }
  EXPECT_FALSE(queued);
}

// The fire at a point: each working tower in range adds damage / rate, whatever its health; a
// tower being built, upgraded or fortified adds none, nor one without a shot interval.
TEST_F(PlannerTest, TheFireAtAPointCountsWorkingTowersInRange) {
  auto& tower = dynamic_cast<BTOWER&>(build(20, 0, 0));
  const Point corner = GRID::FromISO(tower._position.x, tower._position.y);
  const Rect fp = tower._footprint.front();
  const Point centre{corner.x + fp.width / 2, corner.y + fp.height / 2};
  const double single = double(tower.damage()) / tower._rate;
  ASSERT_GT(single, 0);
  const Point inRange = GRID::ToISO(centre.x + tower._range - 5, centre.y, 0);
  const Point outOfRange = GRID::ToISO(centre.x + tower._range + 5, centre.y, 0);
  const Solution s;
  struct Row {
    std::string label;
    std::function<void(BTOWER&)> change;
    double fire;
  };
  const std::vector<Row> rows = {
      {"working", [](BTOWER&) {}, single},
      {"damaged", [](BTOWER& t) { t.setHealth(1); }, single},
      {"destroyed", [](BTOWER& t) { t.setHealth(0); }, single},
      {"building", [](BTOWER& t) { t._countdownBuild.Set(10); }, 0},
      {"upgrading", [](BTOWER& t) { t._countdownUpgrade.Set(10); }, 0},
      {"fortifying", [](BTOWER& t) { t._countdownFortify.Set(10); }, 0},
      {"no shot interval", [](BTOWER& t) { t._rate = 0; }, 0},
  };
  for (const Row& row : rows) {
    const int rate = tower._rate;
    const double health = tower.health();
    row.change(tower);
    EXPECT_DOUBLE_EQ(WMATTACK::dpsAtPoint(s, inRange), row.fire) << row.label;
    EXPECT_TRUE(std::isfinite(WMATTACK::dpsAtPoint(s, inRange))) << row.label;
    EXPECT_EQ(WMATTACK::dpsAtPoint(s, outOfRange), 0) << row.label;
    tower._countdownBuild.Set(0), tower._countdownUpgrade.Set(0), tower._countdownFortify.Set(0);
    tower._rate = rate;
    tower.setHealth(health);
  }
}

// Fire is sampled at every third path point: 200 x 3 x the fire there.
TEST_F(PlannerTest, FireAlongAPathIsSampledAtEveryThirdPoint) {
  auto& tower = dynamic_cast<BTOWER&>(build(20, 0, 0));
  const Point corner = GRID::FromISO(tower._position.x, tower._position.y);
  const Point centre{corner.x + tower._footprint.front().width / 2, corner.y + tower._footprint.front().height / 2};
  const Point near = GRID::ToISO(centre.x, centre.y, 0), far = GRID::ToISO(centre.x + 2000, centre.y, 0);
  const double single = double(tower.damage()) / tower._rate;
  std::shared_ptr<IPROCESS> p = planner("PROCESS3");
  struct Row {
    std::vector<Point> path;
    double fire;
  };
  for (const Row& row : std::vector<Row>{{{far, near, near, far, far, near, far}, 0},
                                         {{near, far, far, near, far, far, near}, 3 * 600 * single},
                                         {{far, far, far, near}, 600 * single},
                                         {{}, 0}}) {
    Solution s;
    s.wayPoints = row.path;
    p->ProcessB(s);
    EXPECT_DOUBLE_EQ(s.damageTaken, row.fire) << row.path.size();
  }
}

// A fixture yard: four silos, three of them guarded by a cannon tower, the fourth at (520,
// -520) far from every tower. Only the directions from 270 to 337.5 degrees head for the
// unguarded silo and take no fire; of those, 315 degrees enters within 100 of it and has much
// the shortest path. The nerd planner at intelligence 1 therefore takes direction 14 and,
// without fire, sends looters only: the yard weighs 4 silos + 3 towers = 7, so C9 x 7, at
// D = 200 pushed out by 100 less the entry's distance to the silo.
TEST_F(PlannerTest, AFixtureYardPlansTheRaidTheRulesPredict) {
  const std::vector<Point> guarded = {{-400, -300}, {-400, 300}, {400, 300}};
  for (const Point& at : guarded) {
    build(6, at.x, at.y);
    build(20, at.x + (at.x > 0 ? 60 : -60), at.y + (at.y > 0 ? 60 : -60));
  }
  const BFOUNDATION& open = build(6, 520, -520);
  std::shared_ptr<IPROCESS> p = planner("PROCESS7");
  runPlanning(*p);
  ASSERT_TRUE(queued);
  for (const Solution& s : p->_solutions) {
    const bool unguarded = s.degrees >= 270;
    EXPECT_EQ(s.damageTaken == 0, unguarded) << s.degrees << " fire " << s.damageTaken;
    EXPECT_EQ(s.targetBuilding.is(&open), unguarded) << s.degrees;
  }
  EXPECT_EQ(queued->degrees, 315);  // direction index 14
  EXPECT_EQ(countsOf(*queued), (PlannedCounts{{"C9", 7}}));
  const Point silo = GRID::FromISO(open._position.x, open._position.y);
  const double near = std::hypot(queued->entryPoint.x - silo.x, queued->entryPoint.y - silo.y);
  ASSERT_LT(near, 100);
  expectDistances(*queued, {{"C9", 200 + 100 - near}}, "fixture");
}

}  // namespace qf::test
