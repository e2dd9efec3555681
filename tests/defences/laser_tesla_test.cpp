// The laser and the tesla: the tesla's burst of `rate` bolts on the cadence, its end when its
// target falls alone in range, the same bolts in the catch-up and its discharge at 0 health;
// the laser's jar share, its beam and its turret frame by the beam's angle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadence_tower_fixture.hpp"
#include "effects/LASERS.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "siege/weapons/Jars.hpp"

namespace qf {
namespace {

// A screen point `d` flat units east-south-east of the footprint centre of a tower at (0, 0).
Point coilReach(double d) { return {d, 35 + d / 2}; }

class TeslaTest : public test::CadenceTowerTest {
 protected:
  // A level 1 tesla: range 250, damage 100, 10 bolts a burst.
  BUILDING25& tesla() {
    BUILDING25& t = tower<BUILDING25>(1);
    EXPECT_EQ(t.damage(), 100);
    EXPECT_EQ(t._rate, 10);
    return t;
  }
  // Fights until the tesla's stage becomes `stage` (at most `limit` steps); false if never.
  bool fightUntilStage(BUILDING25& t, int stage, int limit = 2000) {
    for (int i = 0; i < limit && t._fireStage != stage; ++i) fight(1);
    return t._fireStage == stage;
  }
};

TEST_F(TeslaTest, ABurstIsRateBoltsOfItsDamageOneEveryFourCadenceRuns) {
  BUILDING25& t = tesla();
  test::TowerPrey& m = prey(coilReach(100));
  std::vector<double> hits;
  std::vector<std::int64_t> at;
  double seen = 0;
  int runs = 0;
  ASSERT_TRUE(fightUntilStage(t, BUILDING25::kCharging));
  const auto note = [&] {
    ++runs;
    if (m.dealt == seen) return;
    hits.push_back(m.dealt - seen);
    at.push_back(runs);
    seen = m.dealt;
  };
  while (t._fireStage != BUILDING25::kDischarging && runs < 400) fight(1, note);
  EXPECT_EQ(hits, std::vector<double>(10, -100));
  EXPECT_EQ(t._shotsFired, 10);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 4) << "bolt " << i;
  EXPECT_GE(at.front(), BUILDING25::kChargedFrame) << "the coil charges first";
  // The discharge hurts nobody and ends idle.
  ASSERT_TRUE(fightUntilStage(t, BUILDING25::kIdle));
  EXPECT_EQ(m.dealt, -1000);
  EXPECT_EQ(t._animTick, 0);
}

TEST_F(TeslaTest, ATargetFallingAloneInRangeEndsTheBurstAndOtherwiseTheBoltsGoToItUntilTheNextShot) {
  struct Case {
    const char* what;
    bool another;
  };
  for (const Case& c : {Case{"alone in range", false}, Case{"with another in range", true}}) {
    SCOPED_TRACE(c.what);
    towers.clear();
    monsters.clear();
    BUILDING25& t = tesla();
    test::TowerPrey& weak = prey(coilReach(60), 250);  // three bolts
    test::TowerPrey* other = c.another ? &prey(coilReach(150)) : nullptr;
    ASSERT_TRUE(fightUntilStage(t, BUILDING25::kBursting));
    while (weak.health() > 0 && t._fireStage == BUILDING25::kBursting) fight(1);
    ASSERT_LE(weak.health(), 0);
    EXPECT_EQ(t._shotsFired, 3);
    if (!other) {
      EXPECT_EQ(t._fireStage, BUILDING25::kDischarging) << "at once, nobody left to name";
      continue;
    }
    EXPECT_EQ(t._fireStage, BUILDING25::kBursting);
    EXPECT_EQ(t._laserTarget.get(), &weak) << "the fallen one stays the bolts' target";
    ASSERT_TRUE(fightUntilStage(t, BUILDING25::kDischarging));
    EXPECT_EQ(t._shotsFired, 10);
    EXPECT_EQ(t._laserTarget.get(), other) << "the base's next shot named the other";
    // Bolts went to the fallen one in between: fewer than the seven left reached the other.
    EXPECT_LT(other->dealt, 0);
    EXPECT_GT(other->dealt, -700);
  }
}

// A raid fought while the player was away meets the same tesla as one fought live.
TEST_F(TeslaTest, TheCatchUpFiresTheSameBoltsAsLivePlay) {
  double dealt[2] = {0, 0};
  for (bool away : {false, true}) {
    if (away) {
      TearDown();
      SetUp();
    }
    tesla();
    test::TowerPrey& m = prey(coilReach(100));
    GLOBAL::_catchup() = away;
    fight(600);
    GLOBAL::_catchup() = false;
    dealt[away] = m.dealt;
  }
  EXPECT_LT(dealt[0], 0) << "its bolts struck";
  EXPECT_EQ(dealt[1], dealt[0]) << "the same bolts in the catch-up";
}

TEST_F(TeslaTest, ATeslaFallingToNoHealthMidBurstDischarges) {
  BUILDING25& t = tesla();
  test::TowerPrey& m = prey(coilReach(100));
  ASSERT_TRUE(fightUntilStage(t, BUILDING25::kBursting));
  fight(20);  // a few bolts
  ASSERT_EQ(t._fireStage, BUILDING25::kBursting);
  const double dealt = m.dealt;
  EXPECT_LT(dealt, 0);
  t.setHealth(0);
  fight(2);
  EXPECT_EQ(t._fireStage, BUILDING25::kDischarging);
  fight(200);
  EXPECT_EQ(m.dealt, dealt) << "no bolt after it";
}

TEST_F(TeslaTest, TheWindowListsTheRangeDamageAndBoltsTheNextLevelRaises) {
  test::useEnglish();
  KEYS::_setup() = true;
  BUILDING25& t = tesla();
  t.Description();
  const auto& rows = *t._buildingProps->stats;
  const auto whole = [](const std::optional<double>& v) { return std::to_string(static_cast<int>(v.value_or(0))); };
  std::string expected;
  const auto line = [&](const char* key, const std::optional<double>& from, const std::optional<double>& to) {
    return test::english(key, {{"v1", whole(from)}, {"v2", whole(to)}}) + "<br>";
  };
  if (rows[1].range > rows[0].range) expected += line("building_rangeincrease", rows[0].range, rows[1].range);
  if (rows[1].damage > rows[0].damage) expected += line("building_dpsincrease", rows[0].damage, rows[1].damage);
  if (rows[1].rate > rows[0].rate) expected += line("building_sfpcincrease", rows[0].rate, rows[1].rate);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(t._upgradeDescription, expected);
}

class LaserTest : public test::CadenceTowerTest {
 protected:
  void SetUp() override {
    CadenceTowerTest::SetUp();
    SPRITES::SetupSprite(Jars::JAR_GRAPHIC);
  }
};

TEST_F(LaserTest, AJarredLaserTakesTwentyFiveShotsOffItsJarAndStartsNoBeam) {
  BUILDING23& laser = tower<BUILDING23>(1);  // damage 120
  ASSERT_EQ(laser.damage(), 120);
  test::TowerPrey& m = prey(coilReach(100));
  laser.ApplyJar(2000);
  fight(80);  // the fall
  ASSERT_TRUE(laser.isJard());
  struct Case {
    double health;
    long long taken;
  };
  for (const Case& c : {Case{1000, 3000}, Case{500, 2250}}) {
    SCOPED_TRACE(c.health);
    laser.setHealth(c.health);
    laser._jarHealth->Set(100000);
    laser.Fire(&m);
    EXPECT_EQ(laser._jarHealth->Get(), 100000 - c.taken);
    EXPECT_TRUE(LASERS::empty());
  }
  laser.KillJar();
  laser.setHealth(1000);
  laser.Fire(&m);
  EXPECT_FALSE(LASERS::empty()) << "unjarred it starts a beam";
}

TEST_F(LaserTest, TheBeamBurnsTheMonsterItSweepsAcrossAndTurnsTheTurret) {
  BUILDING23& laser = tower<BUILDING23>(1);  // range 160, rate 80, splash 40
  test::TowerPrey& m = prey(coilReach(100));
  fight(80 + 30);  // the first search, then the shot
  ASSERT_FALSE(LASERS::empty());
  fight(110);
  EXPECT_TRUE(LASERS::empty()) << "a beam lasts about 100 steps";
  EXPECT_LT(m.dealt, 0);
  EXPECT_GT(laser._animTick, 0) << "the turret followed the beam";
}

TEST_F(LaserTest, TheTurretShowsTheFrameOfTheBeamsAngle) {
  BUILDING23& laser = tower<BUILDING23>(1);
  struct Case {
    double angle;
    int frame;
  };
  const Case cases[] = {
      {-115, 36},   // 245 / 6.66
      {0, 0},
      {90, 13},
      {359.9, 53},  // the strip's last frame, not one past it
      {385, 3},     // a little past a full turn reads as 25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    laser.Track(c.angle);
    EXPECT_EQ(laser._animTick, c.frame);
  }
}

}  // namespace
}  // namespace qf
