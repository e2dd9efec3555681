// The Bolt's blink, the Brain's invisibility and the DIVE's rockets on a monster that carries
// them: their range tests, their steps and what they change on the monster.
#include <gtest/gtest.h>

#include <vector>

#include "ability_fixture.hpp"
#include "monsters/components/abilities/Blink.hpp"
#include "monsters/components/abilities/DIVERockets.hpp"
#include "monsters/components/abilities/Invisibility.hpp"
#include "pathing/Targeting.hpp"

namespace qf {
namespace {

using test::AbilityTest;

// Every test drives the monster through tick() and never calls a step of the blink itself. The
// test keeps its own shared pointer to the component, so it can read the blink's numbers between
// ticks while the bolt carries it.
class BlinkTest : public AbilityTest {
 protected:
  // A Bolt at the origin on a path of the waypoints, carrying a blink.
  void boltOnPath(int powerLevel, std::vector<Point> waypoints) {
    bolt = kind("C3", powerLevel);
    // Both flags are set by hand because no path search runs here. A blink under way also depends
    // on _hasPath, and clearing it ends the blink on the next tick.
    bolt->_hasTarget = bolt->_hasPath = true;
    bolt->_waypoints = std::move(waypoints);
    // The 10 comes back as m_blinkPoints, the number of jumps the way is cut into: 140 px give
    // jumps of 14, 100 px give jumps of 10.
    blink = std::make_shared<Blink>(10);
    bolt->addComponent(blink);
  }
  std::unique_ptr<MonsterBase> bolt;
  std::shared_ptr<Blink> blink;
};

TEST_F(BlinkTest, ALevelOneBoltBlinksTheLastHundredAndFortyInTenJumps) {
  boltOnPath(1, {{40, 0}, {90, 0}, {140, 0}});
  // This tick only starts the blink: it fixes the jump length and hides the bolt. The first jump
  // to x = 14 shows after the next tick, so arrival takes eleven ticks in all.
  bolt->tick();
  EXPECT_TRUE(blink->blinking());
  EXPECT_EQ(blink->m_blinkDistance, 14);
  EXPECT_EQ(blink->m_blinkPoints, 10);
  EXPECT_DOUBLE_EQ(bolt->_graphicMC->alpha(), Blink::k_BLINK_OPACITY);
  EXPECT_FALSE(bolt->isTargetable());
  // Nine jumps reach 9 * 14 = 126, still short of 140, so _atTarget has to stay false throughout
  // the loop.
  for (int step = 1; step <= 9; ++step) {
    bolt->tick();
    EXPECT_FALSE(bolt->_atTarget) << "step " << step;
    EXPECT_DOUBLE_EQ(bolt->_tmpPoint->x, 14.0 * step) << "step " << step;
  }
  bolt->tick();
  EXPECT_TRUE(bolt->_atTarget) << "the tenth step ends the blink";
  EXPECT_DOUBLE_EQ(bolt->_tmpPoint->x, 140);
  EXPECT_DOUBLE_EQ(bolt->_tmpPoint->y, 0);
  EXPECT_FALSE(blink->blinking());
  EXPECT_DOUBLE_EQ(bolt->_graphicMC->alpha(), 1);
  EXPECT_TRUE(bolt->isTargetable());
}

TEST_F(BlinkTest, TheRangeTestByPowerLevelWaypointsAndDistance) {
  struct Case {
    int level;
    int waypoints;
    double distance;
    bool inRange;
  };
  // The rows sit on both sides of the limits. At level 1, 150 px is in and 151 is out, and five
  // waypoints are refused even at 40 px. Level 2 takes 300 px, with nine waypoints but not ten. An
  // empty path and level 0 are refused.
  const Case cases[] = {
      {1, 3, 140, true},  {1, 4, 150, true},   {1, 4, 151, false}, {1, 5, 40, false},
      {1, 0, 40, false},  {2, 9, 300, true},   {2, 10, 100, false}, {0, 1, 10, false},
  };
  for (const Case& c : cases) {
    std::vector<Point> path;
    // The waypoints lie evenly on one line and the last is exactly at the distance: 150 px over 4
    // gives 37.5, 75, 112.5 and 150. With 0 waypoints the body never runs, so nothing is divided
    // by zero and the path stays empty.
    for (int i = 1; i <= c.waypoints; ++i) path.push_back({c.distance * i / c.waypoints, 0});
    boltOnPath(c.level, path);
    EXPECT_EQ(blink->isInBlinkRange(), c.inRange)
        << "level " << c.level << ", " << c.waypoints << " waypoints, " << c.distance << " px";
  }
}

TEST_F(BlinkTest, ABlinkWhosePathDisappearsStopsAtOnceAtTheTarget) {
  boltOnPath(1, {{100, 0}});
  bolt->tick();
  bolt->tick();
  // An assertion, because the checks after the path is cleared would mean nothing if no blink were
  // running.
  ASSERT_TRUE(blink->blinking());
  // One jump has been made and nine are left. The next tick drops them and does the whole ending
  // at once: arrival, full opacity and being targetable again.
  bolt->_hasPath = false;
  bolt->tick();
  EXPECT_FALSE(blink->blinking());
  EXPECT_TRUE(bolt->_atTarget);
  EXPECT_TRUE(bolt->isTargetable());
  EXPECT_DOUBLE_EQ(bolt->_graphicMC->alpha(), 1);
}

TEST_F(BlinkTest, ARaisedBoltReadsPowerLevelZeroAndNeverBlinks) {
  boltOnPath(1, {{40, 0}, {80, 0}});
  // Two waypoints and 80 px are well inside the level 1 limits, so this flag is the only thing
  // that keeps the bolt from blinking.
  bolt->isDisposable = true;
  bolt->tick();
  EXPECT_FALSE(blink->blinking());
  EXPECT_FALSE(bolt->_atTarget);
}

TEST_F(BlinkTest, AnEndNearerThanTheJumpIsOvershotAlongTheSameLine) {
  boltOnPath(1, {{0, 100}});
  bolt->tick();  // jumps of 10
  // Moving the end during the blink changes the direction's goal but not the jump length, which
  // was fixed at 100 / 10 = 10 on the first tick. The bolt therefore lands on y = 10, not on 5.
  bolt->_waypoints = {{0, 5}};
  bolt->tick();
  EXPECT_DOUBLE_EQ(bolt->_tmpPoint->y, 10);
  EXPECT_DOUBLE_EQ(bolt->_tmpPoint->x, 0);
}

class InvisibilityTest : public AbilityTest {
 protected:
  void SetUp() override {
    AbilityTest::SetUp();
    brain = kind("C9", 2);
    // Needed for the brain to vanish at all: without a target the component leaves it visible.
    brain->_hasTarget = true;
    invisibility = std::make_shared<Invisibility>(brain->powerUpLevel());
    brain->addComponent(invisibility);
  }
  // Asks the targeting search, not the brain's own flag, so it shows what a defender would find.
  // The flags passed leave out k_TARGETS_INVISIBLE, and a null result counts as nothing found.
  bool foundByGroundDefenders() {
    const auto found = Targeting::getCreepsInRange(
        50, {0, 0}, Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND);
    return found && !found->empty();
  }
  std::unique_ptr<MonsterBase> brain;
  std::shared_ptr<Invisibility> invisibility;
};

TEST_F(InvisibilityTest, ALevelTwoBrainShowsTwoGameSecondsAfterArriving) {
  ASSERT_TRUE(foundByGroundDefenders());
  brain->tick();
  EXPECT_TRUE(brain->invisible());
  EXPECT_EQ(brain->spriteAction, "invisible");
  EXPECT_FALSE(foundByGroundDefenders());
  // The count starts on arrival, not on vanishing: the clock stands at 1000 and level 2 gives two
  // seconds, hence 1002.
  brain->_atTarget = true;
  brain->tick();
  EXPECT_EQ(invisibility->m_timeInvisiblityExpires, 1002);
  GLOBAL::t() = 1001;
  brain->tick();
  EXPECT_TRUE(brain->invisible()) << "still striking unseen";
  // The expiry second itself already counts as expired: unseen at 1001, seen at 1002. The expiry
  // then returns to 0, which stands for no count running.
  GLOBAL::t() = 1002;
  brain->tick();
  EXPECT_FALSE(brain->invisible());
  EXPECT_EQ(brain->spriteAction, "walking");
  EXPECT_EQ(invisibility->m_timeInvisiblityExpires, 0);
  EXPECT_TRUE(foundByGroundDefenders());
  brain->_atTarget = false;  // off to the next target
  brain->tick();
  EXPECT_TRUE(brain->invisible());
}

TEST_F(InvisibilityTest, LeavingTheTargetStartsTheCountAgainOnArrival) {
  brain->tick();
  brain->_atTarget = true;
  brain->tick();
  // Leaving at 1001 clears the count, and arriving again in the same second sets 1001 + 2 = 1003.
  // At 1002, when the first count would have ended, the brain must still be unseen.
  GLOBAL::t() = 1001;
  brain->_atTarget = false;
  brain->tick();
  EXPECT_EQ(invisibility->m_timeInvisiblityExpires, 0);
  brain->_atTarget = true;
  brain->tick();
  EXPECT_EQ(invisibility->m_timeInvisiblityExpires, 1003);
  GLOBAL::t() = 1002;
  brain->tick();
  EXPECT_TRUE(brain->invisible());
}

TEST_F(InvisibilityTest, WithoutATargetTheBrainStaysSeen) {
  brain->_hasTarget = false;
  brain->tick();
  EXPECT_FALSE(brain->invisible());
}

TEST_F(AbilityTest, DiveRocketsMakeARangedAttackerByPowerLevelAndFallBackWhenRemoved) {
  for (int level : {1, 3}) {
    auto dive = kind("C12", level);
    auto rockets = std::make_shared<DIVERockets>();
    dive->addComponent(rockets);
    EXPECT_DOUBLE_EQ(dive->range(), level == 1 ? 140 : 220);
    EXPECT_TRUE(dive->isRanged());
    EXPECT_EQ(dive->targetMode, 1);
    ASSERT_EQ(dive->_attackComponents.size(), 1u) << "an attack component";
    EXPECT_EQ(rockets->onAttack(dive.get(), -750), 0);
    // The test's shared pointer keeps the component alive past its removal. Removing it has to
    // undo what adding it changed: the range, the ranged state and the target mode.
    dive->removeComponent(rockets.get());
    EXPECT_DOUBLE_EQ(dive->range(), 1);
    EXPECT_FALSE(dive->isRanged());
    EXPECT_EQ(dive->targetMode, 0);
  }
}

}  // namespace
}  // namespace qf
