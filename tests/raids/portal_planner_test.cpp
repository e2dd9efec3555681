// The portal emergence's planner: made by its name and by its planner number, the kamikaze
// planner's targets with the whole yard weighed, and its Ashdeep roles picked by the yard's
// and the emergence's level.
#include <gtest/gtest.h>

#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"

#include <map>
#include <string>

#include "ai/ASHDEEP_EMERGENCE_PROCESS.hpp"
#include "ai/PLANNER.hpp"
#include "ai/WMATTACK.hpp"
#include "p57_fixture.hpp"
#include "portal_fixture.hpp"
#include "shell/GLOBAL.hpp"

namespace qf::test {
namespace {

using Counts = std::map<std::string, int>;
using Distances = std::map<std::string, double>;

class PortalPlannerTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    build(14, 0, 0);  // the town hall: the planner's one target
  }
};

TEST_F(PortalPlannerTest, ItsRolesFollowTheYardLevelTimesTheEmergenceLevel) {
  const struct {
    const char* what;
    double volume;
    int yardLevel, emergence;
    Counts counts;
    Distances distances;
  } cases[] = {
      {"emergence 0: the first kinds", 50, 30, 0, {{"IC3", 20}, {"IC2", 10}, {"IC1", 5}},
       {{"IC2", 200}, {"IC1", 200 / 1.1}, {"IC3", 200 / 1.1 * 2.24}}},
      {"factor 1: the last kinds, the IC6 looters halved", 50, 40, 5, {{"IC6", 10}, {"IC7", 10}, {"IC8", 5}},
       {{"IC7", 200}, {"IC8", 200 / 1.1 * 1.25}, {"IC6", 200 / 1.1 * 1.6}}},
      {"factor 0.5: the dealers' IC3 replaces the looters' count", 50, 20, 5, {{"IC3", 5}, {"IC2", 10}},
       {{"IC2", 200}, {"IC3", 200 / 1.1 * 2.24}}},
      // 80 x 0.2 / 40 = 0.4: the yard level is not held to 40 before the product.
      {"level 80, emergence 1: the dealers' IC2 replaces the tanks' count", 50, 80, 1, {{"IC3", 20}, {"IC2", 5}},
       {{"IC2", 200}, {"IC3", 200 / 1.1 * 2.24}}},
      {"volume 2: one halved-up looter keeps a distance of its own", 2, 40, 5, {{"IC6", 1}}, {{"IC6", 200}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    useYardLevel(c.yardLevel);
    ASHDEEP_EMERGENCE_EVENT::state().lastLevel = c.emergence;
    std::shared_ptr<IPROCESS> p = planner("ASHDEEP_EMERGENCE_PROCESS");
    Solution s;
    // The frame's own level factor is the tribe planners'; this one reads its own.
    p->compose(s, {c.volume, 0.75, 200, true});
    Counts counts;
    for (const auto& [kind, n] : s.attack.items()) counts[kind] = static_cast<int>(n.get<std::int64_t>());
    EXPECT_EQ(counts, c.counts) << s.attack.dump();
    ASSERT_EQ(s.distances.size(), c.distances.size()) << s.distances.dump();
    for (const auto& [kind, d] : c.distances) EXPECT_NEAR(s.distances.value(kind, value::Json(-1)).get<double>(), d, 0.01) << kind;
  }
}

TEST_F(PortalPlannerTest, ItWeighsEveryBuildingAndAimsAtTheStoresLikeTheKamikazePlanner) {
  build(20, 300, 0);      // a tower
  build(17, 300, 200);    // a wall
  build(24, 300, -200);   // a trap
  build(1, -300, 0);      // a harvester
  build(6, -300, 200);    // a silo
  build(55, -300, -200);  // a decoration
  std::shared_ptr<IPROCESS> p = planner("ASHDEEP_EMERGENCE_PROCESS");
  WMATTACK::_attackVolumeAmplifier() = 100;
  Solution s;
  s.entryPoint = {800, 0};
  EXPECT_EQ(p->measure(s).volume, 530);
  WMATTACK::_attackVolumeAmplifier() = 1;

  // From the east the tower is nearest, but the town hall is the target, noted by its loot.
  give(1, 50000, 1e9);
  const Solution s2 = aimFrom(*p, {800, 0});
  ASSERT_TRUE(s2.targetBuilding.get());
  EXPECT_EQ(s2.targetBuilding.get()->_type, 14);
  EXPECT_DOUBLE_EQ(s2.resourcesGained, 2000);
  // Ties on fire and length go by the loot, the most last.
  p->_solutions.clear();
  for (double loot : {9.0, 5.0}) {
    Solution d;
    d.resourcesGained = loot;
    p->_solutions.push_back(d);
  }
  EXPECT_EQ(p->sortedSolutions().back().resourcesGained, 9);
}

// Planner number 5 makes this planner under the towers' raid kind, for attacker base 1; its
// planning ends in a queued raid of Ashdeep monsters.
TEST_F(PortalPlannerTest, PlannerNumberFiveStartsItAndQueuesItsRaid) {
  EXPECT_FALSE(CreatePlanner("ASHDEEP_EMERGENCE_PROCES"));
  for (int i = 0; i < 9; ++i) build(1, -350 + 80 * i, 300);  // a yard of ten weighs ten
  useYardLevel(20);
  ASHDEEP_EMERGENCE_EVENT::state().lastLevel = 2;
  WMATTACK::_type() = WMATTACK::TYPE_SWARM;
  WMATTACK::_attackersBaseID() = 40;
  WMATTACK::_queued() = nullptr;
  WMATTACK::TriggerType(ASHDEEP_EMERGENCE_PROCESS::TYPE);
  const auto planner = std::dynamic_pointer_cast<ASHDEEP_EMERGENCE_PROCESS>(WMATTACK::processor());
  ASSERT_TRUE(planner);
  EXPECT_EQ(WMATTACK::_type(), WMATTACK::TYPE_TOWERS);
  EXPECT_EQ(WMATTACK::_attackersBaseID(), 1);
  for (int i = 0; i < 4000 && planner->_inProgress; ++i) PATHING::Tick();
  ASSERT_FALSE(planner->_inProgress);
  const value::Json& raid = WMATTACK::_queued();
  ASSERT_TRUE(raid.is_object());
  EXPECT_EQ(raid["type"], WMATTACK::TYPE_TOWERS);
  EXPECT_EQ(raid["t"], 1);
  ASSERT_FALSE(raid["attack"].empty());
  for (const auto& [kind, count] : raid["attack"].items()) EXPECT_EQ(kind.rfind("IC", 0), 0u) << kind;
}

}  // namespace
}  // namespace qf::test
