// The step clock: advanced once by every battle step of the frame clock and of the
// catch-up, so a dying flier's sink ends 32 steps later whichever of them runs the fight.
#include <memory>

#include "monsters/CREEPS.hpp"
#include "monsters/MonsterBase.hpp"
#include "yard/open_fixture.hpp"
#include "pathing/Targeting.hpp"
#include "shell/StepClock.hpp"

namespace qf {
namespace {

class StepClockTest : public test::OpenYardTest {
 protected:
  // A flier with no health left, dying away from the juicer.
  std::unique_ptr<MonsterBase> dyingFlier() {
    auto m = std::make_unique<MonsterBase>();
    m->_creatureID = "C7";
    m->_movement = Movement::Fly;
    m->_altitude = 40;
    m->_graphicMC = std::make_shared<Bitmap>();
    m->_graphicMC->setY(-36);
    m->maxHealthProperty->setValue(100);
    m->die();
    return m;
  }
};

TEST_F(StepClockTest, AFliersSinkEndsThirtyTwoStepsLaterOnTheFrameClock) {
  BASE::_loading() = false;
  GLOBAL::_catchup() = false;
  GLOBAL::_render() = true;
  clock->setAutoAdvance(0);
  GLOBAL::TickFast();  // the first frame: two steps
  const std::int64_t start = StepClock::steps();
  EXPECT_EQ(start, 2);
  auto flier = dyingFlier();
  EXPECT_TRUE(flier->dying());
  EXPECT_FALSE(flier->dead());
  for (int frame = 0; frame < 15; ++frame) {
    clock->advance(25);  // 40 frames a second: two steps each
    GLOBAL::TickFast();
  }
  EXPECT_EQ(StepClock::steps(), start + 30);
  EXPECT_FALSE(flier->dead());
  EXPECT_GT(flier->_graphicMC->y(), -36) << "sinking";
  clock->advance(25);
  GLOBAL::TickFast();
  EXPECT_TRUE(flier->dead());
  const Targeting::Cell* corpses = Targeting::cellAt(flier->node, true);
  ASSERT_NE(corpses, nullptr);
  EXPECT_EQ(corpses->size(), 1u);
}

TEST_F(StepClockTest, TheCatchupsFoughtSecondCompletesTheSink) {
  auto flier = dyingFlier();
  CREEPS::_creepCount() = 1;
  BASE::_lastProcessed() = 1000;
  BASE::ProcessC(1001);
  EXPECT_EQ(StepClock::steps(), 80);
  EXPECT_TRUE(flier->dead());
}

TEST_F(StepClockTest, TheSinkRunsOnStepsNotRealTimeAndALandedFlierDiesAtOnce) {
  auto flier = dyingFlier();
  clock->advance(10000);
  GLOBAL::tweener().update();
  EXPECT_FALSE(flier->dead());
  for (int i = 0; i < 31; ++i) StepClock::step();
  EXPECT_FALSE(flier->dead());
  EXPECT_GT(flier->_graphicMC->y(), -36);
  StepClock::step();
  EXPECT_TRUE(flier->dead());

  auto landed = std::make_unique<MonsterBase>();
  landed->_movement = Movement::FlyLow;
  landed->flyerJuice();
  landed->die();
  EXPECT_TRUE(landed->dead());
}

}  // namespace
}  // namespace qf
