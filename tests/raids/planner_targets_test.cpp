// What each raid planner heads for and what it notes of its target, and how a planning hands
// its end to the scheduler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/PLANNER.hpp"
#include "ai/WMATTACK.hpp"
#include "p57_fixture.hpp"

namespace qf::test {

// One building alone in the yard, in a state; a planner either heads for it or finds nothing.
TEST_F(PlannerTest, EachPlannerHeadsOnlyForItsOwnKindOfTarget) {
  enum class State { whole, destroyed, looted };
  struct Row {
    std::string planner;
    int type;
    State state;
    bool target;
  };
  const std::vector<Row> rows = {
      {"PROCESS3", 20, State::whole, true},         {"PROCESS3", 20, State::looted, true},
      {"PROCESS3", 20, State::destroyed, false},    {"PROCESS3", 14, State::whole, false},
      {"PROCESS3", 24, State::whole, false},        {"PROCESS4", 14, State::whole, true},
      {"PROCESS4", 6, State::whole, true},          {"PROCESS4", 1, State::whole, true},
      {"PROCESS4", 1, State::looted, false},        {"PROCESS4", 6, State::destroyed, false},
      {"PROCESS4", 20, State::whole, false},        {"PROCESS4", 8, State::whole, false},
      {"PROCESS5", 6, State::whole, true},          {"PROCESS7", 1, State::whole, true},
      {"PROCESS7", 55, State::whole, false},        {"PROCESS_ASHDEEP1", 17, State::whole, true},
      {"PROCESS_ASHDEEP1", 55, State::whole, true}, {"PROCESS_ASHDEEP1", 8, State::looted, false},
      {"PROCESS_ASHDEEP1", 20, State::whole, false}, {"PROCESS_ASHDEEP1", 24, State::whole, false},
  };
  for (const Row& row : rows) {
    TearDown();
    SetUp();
    BFOUNDATION& b = build(row.type, 100, 100);
    if (row.state == State::destroyed) b.setHealth(0);
    if (row.state == State::looted) b._looted = true;
    const Solution s = aimFrom(*planner(row.planner), {800, 0});
    const std::string label = row.planner + " type " + std::to_string(row.type);
    EXPECT_EQ(s.targetBuilding.is(&b), row.target) << label;
    EXPECT_EQ(endedWithoutTarget, row.target ? 0 : 1) << label;
  }
}

// The kamikaze planner notes the loot of its target (4% of the yard's twigs at a silo or the
// town hall, a tenth of a harvester's store, at most 10000); the Ashdeep planner the target's
// hit points as they are now, at most 50000.
TEST_F(PlannerTest, TheLootAndHitPointPlannersNoteTheirTarget) {
  struct Row {
    std::string planner;
    int type;
    double twigs, stored, health;
    double loot, hitPoints;
  };
  const std::vector<Row> rows = {
      {"PROCESS5", 14, 50000, 0, 0, 2000, 0},       {"PROCESS5", 6, 50000, 0, 0, 2000, 0},
      {"PROCESS5", 14, 1000000, 0, 0, 10000, 0},    {"PROCESS5", 1, 50000, 300, 0, 30, 0},
      {"PROCESS5", 1, 0, 200000, 0, 10000, 0},      {"PROCESS_ASHDEEP1", 55, 0, 0, 70, 0, 70},
      {"PROCESS_ASHDEEP1", 14, 0, 0, 80000, 0, 50000},
  };
  for (const Row& row : rows) {
    TearDown();
    SetUp();
    give(1, row.twigs, 1e9);
    BFOUNDATION& b = build(row.type, 100, 100);
    if (row.stored > 0) b._stored.Set(row.stored);
    if (row.health > 0) {
      b.maxHealthProperty->setValue(row.health * 2);
      b.setHealth(row.health);
    }
    const Solution s = aimFrom(*planner(row.planner), {800, 0});
    const std::string label = row.planner + " type " + std::to_string(row.type);
    ASSERT_TRUE(s.targetBuilding.is(&b)) << label;
    EXPECT_DOUBLE_EQ(s.resourcesGained, row.loot) << label;
    EXPECT_DOUBLE_EQ(s.targetHP, row.hitPoints) << label;
  }
}

// Without the test seam a planning ends in the scheduler: a raid through Queue releases the
// planning flag; a yard with nothing to raid keeps it until the next load.
TEST_F(PlannerTest, APlanningReleasesTheSchedulersPlanningFlagOnlyWithARaid) {
  for (bool withTarget : {true, false}) {
    TearDown();
    SetUp();
    build(withTarget ? 14 : 55, 0, 0);
    std::shared_ptr<IPROCESS> p = CreatePlanner("PROCESS4");
    WMATTACK::_processing() = true;
    runPlanning(*p);
    EXPECT_FALSE(p->_inProgress) << withTarget;
    EXPECT_EQ(WMATTACK::_processing(), !withTarget) << withTarget;
  }
}

// A planner replaced while its request waits hears nothing of the late answer.
TEST_F(PlannerTest, AReplacedPlannerHearsNoLateAnswer) {
  build(14, 0, 0);
  PATHING::seam().wavesPerRun = 1;
  std::shared_ptr<IPROCESS> p = planner("PROCESS4");
  p->Trigger(1);
  std::weak_ptr<IPROCESS> gone = p;
  p.reset();
  EXPECT_TRUE(gone.expired());
  for (int i = 0; i < 2000 && PATHING::waitingRequests() > 0; ++i) PATHING::Tick();
  EXPECT_EQ(PATHING::waitingRequests(), 0);
  EXPECT_FALSE(queued);
}

}  // namespace qf::test
