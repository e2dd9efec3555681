// The laser beams: the arc they sweep, their life counted in battle steps on the two-step
// cadence at any frame rate and by the simulated second in the catch-up, the splash along
// the track, and a tower's turret turn reached only while the tower stands.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/EFFECTS.hpp"
#include "effects/LASERS.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "yard/open_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class LasersTest : public test::OpenYardTest {
 protected:
  void SetUp() override {
    OpenYardTest::SetUp();
    Targeting::init();
  }
  // A beam from the origin toward (400, 0) whose turret turns are counted.
  void fireAt400() {
    tower = &place(Json{{"t", 23}, {"X", 0}, {"Y", 0}, {"l", 1}});
    EFFECTS::Laser(0, 0, 400, 0, 0, 0, 0, LaserTrack{tower, [this](BFOUNDATION&, double a) { angles.push_back(a); }});
  }
  static LASER& beam() { return *LASERS::state()._lasers.begin()->second; }
  void frames(int n, int msEach) {
    for (int i = 0; i < n; ++i) {
      clock->advance(msEach);
      GLOBAL::TickFast();
    }
  }
  void startFrameClock() {
    BASE::_loading() = false;
    GLOBAL::_catchup() = false;
    GLOBAL::_render() = true;
    clock->setAutoAdvance(0);
    GLOBAL::TickFast();  // the first frame
  }
  static std::unique_ptr<MonsterBase> attacker(Point at) {
    auto m = std::make_unique<MonsterBase>();
    m->setInitialFriendlyFlags(false);
    m->setDefenseFlags(m->defenseFlags() | Targeting::k_TARGETS_GROUND);
    m->maxHealthProperty->setValue(1000);
    m->setHealth(1000);
    *m->_tmpPoint = at;
    m->node = Targeting::CreepCellMove(at, m->_id, m.get(), m->node);
    return m;
  }

  BFOUNDATION* tower = nullptr;
  std::vector<double> angles;
};

TEST_F(LasersTest, ABeamAt400StartsSevenAndAHalfDegreesBeforeAndSweepsATenthADegreeAStep) {
  fireAt400();
  EXPECT_NEAR(beam()._angle - 360, -7.5, 1e-6);
  LASERS::Tick(LASERS::kCadenceSteps);
  EXPECT_NEAR(beam()._angle - 360, -7.3, 1e-6);
  ASSERT_EQ(angles.size(), 1u);
  EXPECT_NEAR(angles[0], beam()._angle - 25, 1e-12) << "the turret gets the angle - 25";
  while (!LASERS::empty()) LASERS::Tick(LASERS::kCadenceSteps);
  // 51 runs of 2 steps: 102 steps, 10.2 degrees of sweep, 2.7 past the target.
  ASSERT_EQ(angles.size(), 51u);
  EXPECT_NEAR(angles.back() + 25 - 360, 2.7, 1e-6);
}

TEST_F(LasersTest, ABeamIsDroppedOnTheFiftySecondCadenceRunAtTwoAndAtEightStepsAFrame) {
  struct Case {
    int msPerFrame, framesAlive;  // the frames after which the beam still runs
  };
  for (const Case& c : {Case{25, 51}, Case{100, 12}}) {
    SCOPED_TRACE(c.msPerFrame);
    angles.clear();
    LASERS::Clear();
    startFrameClock();
    fireAt400();
    frames(c.framesAlive, c.msPerFrame);
    EXPECT_FALSE(LASERS::empty());
    EXPECT_EQ(angles.size(), static_cast<std::size_t>(c.framesAlive * c.msPerFrame / 25));
    frames(1, c.msPerFrame);
    EXPECT_TRUE(LASERS::empty()) << "gone by the 52nd run";
    EXPECT_EQ(angles.size(), 51u);
  }
}

TEST_F(LasersTest, InTheCatchupABeamMovesByTheSimulatedSecondAndEndsAtItsThirdTick) {
  fireAt400();
  BASE::_lastProcessed() = 1000;
  BASE::ProcessC(1001);
  BASE::ProcessC(1002);
  EXPECT_FALSE(LASERS::empty());
  EXPECT_EQ(angles.size(), 2u);
  EXPECT_EQ(beam()._duration, 160);
  BASE::ProcessC(1003);
  EXPECT_TRUE(LASERS::empty());
}

TEST_F(LasersTest, TheSplashTakesHalfAtTheCentreFallingToNothingAtItsRadius) {
  LASER laser;
  laser.Fire(nullptr, {0, 0}, {200, 0}, 0, 100, 40, {});
  const Point b{200, 0};
  auto centre = attacker(b);
  auto half = attacker({b.x + 20, b.y + 10});  // flat distance 20
  auto edge = attacker({b.x + 40, b.y + 20});  // flat distance 40
  laser.Splash(b);
  EXPECT_EQ(centre->health(), 1000 - 50);
  EXPECT_EQ(half->health(), 1000 - 25);
  EXPECT_EQ(edge->health(), 1000) << "strict range";

  LASER none;
  none.Fire(nullptr, {0, 0}, {200, 0}, 0, 100, 0, {});
  none.Splash(b);
  EXPECT_EQ(centre->health(), 950) << "a splash of 0 finds nobody";
}

TEST_F(LasersTest, TheTurretTurnReachesOnlyAStandingTowerAndAYardLoadDropsTheBeams) {
  fireAt400();
  LASERS::Tick(2);
  EXPECT_EQ(angles.size(), 1u);
  tower->clear();
  LASERS::Tick(2);
  EXPECT_EQ(angles.size(), 1u) << "the tower has left the yard";
  EXPECT_FALSE(LASERS::empty());
  BASE::_loading() = false;
  BASE::LoadBase();
  EXPECT_TRUE(LASERS::empty()) << "the yard load drops the old yard's beams";
}

}  // namespace
}  // namespace qf
