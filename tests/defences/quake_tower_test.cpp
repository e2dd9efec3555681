// The quake tower: the strike's share by distance, the charge on the battle steps (the
// countdown standing still), the jar's share without the health factor, the hose's share
// measured to the town hall, a save during the shake, and a tower that falls while charging.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "buildings/CoreBuildings.hpp"
#include "buildings/brag_fixture.hpp"
#include "platform/core/page_bridge.hpp"
#include "shell/KEYS.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/GRID.hpp"
#include "rendering/SPRITES.hpp"
#include "siege/weapons/Jars.hpp"
#include "siege/weapons/Vacuum.hpp"
#include "support/english.hpp"
#include "tower_fixture.hpp"

namespace qf {
namespace {

// A screen point `d` flat units east-south-east of the footprint centre of a 70-square tower
// at (0, 0) (screen (d, d / 2) is d away).
Point quakeReach(double d) { return {d, 35 + d / 2}; }

// Holds what the strike tests share: the jar sprite, the tower under test, and a way to measure
// how long a charge lasts. Tests either let battle steps run the tower's own search and charge, or
// call DelayedFire or Quake directly to check one strike's arithmetic without waiting for the
// charge.
class QuakeTowerTest : public test::TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    SPRITES::SetupSprite(Jars::JAR_GRAPHIC);
  }
  void TearDown() override {
    // The hose and the town hall are locals of a test body and are already gone when this runs, so
    // both global pointers are dropped before the base teardown.
    Vacuum::hoseState().hose = nullptr;
    GLOBAL::setTownHall(nullptr);
    TowerTest::TearDown();
  }
  // Casting to a reference throws if the factory makes another class for type 129, so a wrong
  // mapping stops the test at once.
  ASHDEEPQUAKETOWER& quake() { return dynamic_cast<ASHDEEPQUAKETOWER&>(towerOfType(129, 1)); }
  // Steps until the first monster is hurt; -1 when none is within `limit`.
  int stepsUntilHurt(const test::TowerPrey& m, int limit) {
    for (int i = 1; i <= limit; ++i) {
      battle(1);
      // Damage is recorded as a negative health change, so any value below zero is a hit. The
      // count starts at 1 because the step has already been run.
      if (m.dealt < 0) return i;
    }
    return -1;
  }
};

// The share falls in a straight line from 1100 at the centre to a floor of one third inside the
// range. At 60 off it is 1100 / 160 x 100 = 687.5, cut to 687. At 150 off the line would give 68,
// so the third, 366, applies. A monster never loses more than the health it has left.
TEST_F(QuakeTowerTest, AStrikeHurtsEveryGroundMonsterInRangeByItsDistance) {
  ASHDEEPQUAKETOWER& t = quake();
  ASSERT_EQ(t._range, 160);
  ASSERT_EQ(t.damage(), 1100);
  ASSERT_EQ(t._animFrames, 33) << "from the record's picture data";
  struct Case {
    const char* what;
    double distance, health;
    std::int32_t kind;
    double dealt;
  };
  const Case cases[] = {
      {"at the centre", 0, 100000, Targeting::k_TARGETS_GROUND, -1100},
      {"half the range off", 80, 100000, Targeting::k_TARGETS_GROUND, -550},
      {"near the edge: a third, not the linear 68", 150, 100000, Targeting::k_TARGETS_GROUND, -366},
      {"200 health left", 40, 200, Targeting::k_TARGETS_GROUND, -200},
      {"invisible", 60, 100000, Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_INVISIBLE, -687},
      {"flying", 20, 100000, Targeting::k_TARGETS_FLYING, 0},
      {"out of range", 170, 100000, Targeting::k_TARGETS_GROUND, 0},
  };
  std::vector<test::TowerPrey*> hit;
  // The pointers stay valid while more prey is added, because the fixture's vector owns each
  // monster through its own heap allocation.
  for (const Case& c : cases) hit.push_back(&prey(quakeReach(c.distance), c.health, c.kind));
  t.DelayedFire();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(hit[i]->dealt, cases[i].dealt);
  }
  EXPECT_EQ(t._shake, ASHDEEPQUAKETOWER::kShakeFrames);
  // The share does not fall with the tower's own health.
  t.setHealth(kTowerHealth / 4);
  t.DelayedFire();
  // The recorded damage adds up over both strikes: 1100 at full health and another 1100 at a
  // quarter health.
  EXPECT_EQ(hit[0]->dealt, -2200);
}

TEST_F(QuakeTowerTest, TheChargeRunsAbout179StepsWhileTheCountdownStandsStill) {
  ASHDEEPQUAKETOWER& t = quake();
  test::TowerPrey& m = prey(quakeReach(50));
  // The first search the rate's 15 steps in, the charge's start 30 steps later.
  battle(45);
  ASSERT_TRUE(t._shouldAnimate);
  // Read once the charge has begun, so any later change would mean that the countdown ran during
  // it.
  const int countdown = t._fireTick;
  battle(100);
  EXPECT_EQ(t._fireTick, countdown) << "the countdown stands still";
  EXPECT_EQ(m.dealt, 0);
  const int struck = stepsUntilHurt(m, 200);
  // The charge is counted from the 45th step: the 100 steps already run plus those until the hit.
  // If no hit came, the -1 would make this 99, far outside the tolerance.
  EXPECT_NEAR(100 + struck, 179, 6);
  EXPECT_FALSE(t._shouldAnimate);
  EXPECT_EQ(m.dealt, -int(1100.0 / 160 * 110));
  // The countdown resumes: the next charge starts rate x 2 steps after the strike.
  battle(29);
  EXPECT_FALSE(t._shouldAnimate);
  battle(1);
  EXPECT_TRUE(t._shouldAnimate);
}

TEST_F(QuakeTowerTest, ATowerDestroyedWhileChargingNeverStrikes) {
  ASHDEEPQUAKETOWER& t = quake();
  test::TowerPrey& m = prey(quakeReach(50));
  battle(45);
  ASSERT_TRUE(t._shouldAnimate);
  t.setHealth(0);
  // More than twice the length of a whole charge, so a strike that was only delayed would still
  // show up.
  battle(400);
  EXPECT_EQ(m.dealt, 0);
  EXPECT_EQ(t._animTick, 0);
}

TEST_F(QuakeTowerTest, AJarredTowerTakesThreeTimesItsDamageOffTheJarAndHurtsNoMonster) {
  ASHDEEPQUAKETOWER& t = quake();
  t.setHealth(kTowerHealth / 2);  // the share ignores the tower's health
  t.ApplyJar(10000);
  battle(80);
  ASSERT_TRUE(t.isJard());
  // The monster arrives after the jar has landed, so nothing gave the tower a reason to charge
  // earlier and the jar's loss comes from the one direct strike below.
  test::TowerPrey& m = prey(quakeReach(50));
  t.DelayedFire();
  // Three times 1100 is 3300, taken in full although the tower stands at half health.
  EXPECT_EQ(t._jarHealth->Get(), 10000 - 3300);
  EXPECT_EQ(m.dealt, 0);
}

// The hose hangs at the same place in both cases and only the hall moves, so the change in the
// result comes from the hall's distance. Carried on past the range, the straight line would turn
// negative (160 - 400 = -240) and add health to the hose; the expected loss there is 0.
TEST_F(QuakeTowerTest, TheHosesShareIsMeasuredToTheTownHallAndNeverHeals) {
  ASHDEEPQUAKETOWER& t = quake();
  VacuumHose hose;
  hose._vacuum = std::make_shared<Sprite>();
  hose._vacuum->setPosition(40, 20);  // well within the range
  Vacuum::hoseState().hose = &hose;
  BUILDING14 hall;
  GLOBAL::setTownHall(&hall);
  struct Case {
    const char* what;
    Point hallAt;
    long long taken;
  };
  const Case cases[] = {
      {"the town hall 40 off", {0, 40}, 825},  // 1100 / 160 x 120
      {"the town hall beyond the range", {0, 400}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hall._position = c.hallAt;
    // Refilled for each case, so the difference read below is that case's loss alone.
    hose._vacuumHealth.Set(5000);
    t.Quake(1100);
    EXPECT_EQ(5000 - hose._vacuumHealth.Get(), c.taken);
  }
}

TEST_F(QuakeTowerTest, ASaveDuringTheShakeStoresTheRestPosition) {
  ASHDEEPQUAKETOWER& t = quake();
  const Point rest = GRID::ToISO(100, 60, 0);
  // The saved type is 21 while the tower is a 129, which shows that loading does not take the type
  // from the record.
  t.Setup(value::Json{{"t", 21}, {"id", 5}, {"X", 100}, {"Y", 60}, {"l", 1}});
  EXPECT_EQ(t._type, 129) << "it loads as its own type";
  ASSERT_DOUBLE_EQ(t.x(), rest.x);
  t.DelayedFire();
  bool moved = false;
  // Stops one frame short of the shake's end; the last TickFast after the loop brings the clip
  // back to rest.
  for (int frame = 0; frame < ASHDEEPQUAKETOWER::kShakeFrames - 1; ++frame) {
    t.TickFast();
    moved = moved || t.x() != rest.x || t.y() != rest.y;
    // Exported on every frame, since the clip's offset differs between frames and a single sample
    // might catch it at its rest position.
    const value::Json saved = *t.Export();
    EXPECT_EQ(saved["X"], 100);
    EXPECT_EQ(saved["Y"], 60);
  }
  EXPECT_TRUE(moved) << "the shake moves the tower's clip";
  t.TickFast();
  EXPECT_EQ(t._shake, 0);
  EXPECT_DOUBLE_EQ(t.x(), rest.x) << "back at rest";
  EXPECT_DOUBLE_EQ(t.y(), rest.y);
}

TEST_F(QuakeTowerTest, BuildingOrUpgradingItAtHomeBragsWithItsOwnStory) {
  auto page = std::make_shared<RecordingPageBridge>();
  GLOBAL::setPageBridge(page);
  test::useEnglish();
  KEYS::_setup() = true;
  struct Case {
    const char* what;
    const char* mode;
    std::uint32_t yard;
    bool upgrade;
    const char* story;  // the feed's title and body keys' stem; none: no window
  };
  const Case cases[] = {
      {"built at home", "build", EnumYardType::MAIN_YARD, false, "build_quaketower"},
      {"upgraded at home", "build", EnumYardType::MAIN_YARD, true, "upgrade_quaketower"},
      {"upgraded in the realm's yard", "build", EnumYardType::ASHDEEP_YARD, true, nullptr},
      {"upgraded while attacked", "attack", EnumYardType::MAIN_YARD, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLOBAL::setMode(c.mode);
    BASE::yardType() = c.yard;
    // The property table is set again after the yard type changes and before the tower is made,
    // because the tower reads its record from it.
    GLOBAL::SetBuildingProps();
    ASHDEEPQUAKETOWER& t = quake();
    if (c.upgrade)
      t.Upgraded();
    else
      t.Constructed();
    std::vector<std::shared_ptr<YardWindow>> shown;
    for (const auto& d : test::popupWindows())
      if (auto w = std::dynamic_pointer_cast<YardWindow>(d)) shown.push_back(w);
    // An exact count also shows that the window of the case before is no longer among the popups.
    ASSERT_EQ(shown.size(), c.story ? 1u : 0u);
    if (!c.story) continue;
    // Read after the build or upgrade, so the expected texts carry the level the tower has now.
    const std::string level = std::to_string(t._lvl.Get());
    EXPECT_EQ(shown[0]->title, "<b>" + test::english("pop_tupgraded_title", {{"v1", "Quake Tower"}, {"v2", level}}) + "</b>");
    const std::string stem = c.story;
    test::pressBrag(*shown[0], *page, test::english("btn_brag"),
                    value::Json::array({"sendFeed", value::Json::array({"build-#bi_quaketower#",
                                                                        test::english(stem + "_streamtitle", {{"v1", level}}),
                                                                        test::english(stem + "_streambody"),
                                                                        "quests/quake_tower.png"})}));
  }
}

}  // namespace
}  // namespace qf
