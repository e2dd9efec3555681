// A raid fought live and the same raid fought while the player was away (the catch-up, which
// draws nothing) resolve alike: a splash shell lands where its walking target is and deals the
// same damage, and a slime that dies on its way splits where it died (their walks differ a
// little, the catch-up searching half as often). Shots, blasts and splits
// read a monster's position from its display object, which the catch-up moves as live play does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/creep_fixture.hpp"
#include "platform/core/random.hpp"
#include "projectiles/FIREBALL.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "shell/StepClock.hpp"

namespace qf {
namespace {

struct Outcome {
  double shellDamage = 0;    // what the splash shell took off the walker
  Point slimeDiedAt;
  std::vector<Point> children;  // where the split children appeared
};

class CatchupFightTest : public test::CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    row("C1", {{"health", 100000}, {"damage", 1}, {"speed", 2}, {"targetGroup", 1}});
    CreatureRow slime;
    slime.id = "C17";
    slime.classType = "Slimeattikus";
    slime.props = {{"health", {1000}}, {"damage", {1}}, {"speed", {2}}, {"targetGroup", {1}}, {"splits", {2}}};
    CREATURELOCKER::_mainCreatures().put("C17", slime);
    row("C18", {{"health", 100}, {"damage", 1}, {"speed", 2}, {"targetGroup", 1}});
    GLOBAL::player()->m_upgrades["C17"].level = 1;
    // The walkers' goal, far along the yard.
    BFOUNDATION& goal = building(BASE::_buildingsMain(), "resource", PATHING::ToISO({600, 0}), 1, 100000);
    BASE::_buildingsAll()["b" + std::to_string(goal._id)] = &goal;
    InstanceManager::addInstance(goal);
  }

  // One battle step as the catch-up runs it: attackers, then the shells, the path finder
  // after every second step.
  static void battleSteps(int n) {
    for (int i = 0; i < n; ++i) {
      CREEPS::Tick();
      FIREBALLS::Tick();
      StepClock::step();
      if (StepClock::steps() % 2 == 0) PATHING::Tick();
    }
  }

  Outcome fight(bool catchup) {
    GLOBAL::_catchup() = catchup;
    GLOBAL::_render() = true;  // as both the frame clock and the catch-up's seconds set it
    resetRandomStreams(7);
    Outcome o;
    MonsterBase* walker = CREEPS::Spawn("C1", nullptr, "attack", PATHING::ToISO({-300, 0}), 0);
    MonsterBase* slime = CREEPS::Spawn("C17", nullptr, "attack", PATHING::ToISO({-300, 100}), 0);
    EXPECT_TRUE(walker && slime);
    if (!walker || !slime) return o;
    battleSteps(800);  // both well on their way

    // A cannon shell with splash from the yard's middle at the walker.
    const double before = walker->health();
    FIREBALL* shell = FIREBALLS::Spawn2(PATHING::ToISO({0, -200}), {walker->x(), walker->y()}, walker, 8, 100, 40,
                                        FIREBALL::TYPE_FIREBALL, FIREBALL::k_TARGET_CREEP, nullptr);
    EXPECT_NE(shell, nullptr);
    for (int i = 0; i < 400 && FIREBALLS::_fireballCount() > 0; ++i) battleSteps(1);
    o.shellDamage = before - walker->health();

    // The slime falls where it walks.
    o.slimeDiedAt = *slime->_tmpPoint;
    slime->modifyHealth(-slime->health());
    battleSteps(2);
    for (MonsterBase* m : CREEPS::state().attackingCreeps)
      if (m && m->_creatureID == "C18") o.children.push_back(*m->_tmpPoint);
    GLOBAL::_catchup() = false;
    return o;
  }
};

TEST_F(CatchupFightTest, ARaidFoughtInTheCatchUpEndsAsTheSameRaidFoughtLive) {
  const Outcome away = fight(true);
  TearDown();
  SetUp();
  const Outcome live = fight(false);

  // The shell lands on the walker: its full damage, live and away.
  EXPECT_EQ(live.shellDamage, 100) << "live, the shell splashes the walker";
  EXPECT_EQ(away.shellDamage, live.shellDamage) << "the catch-up's shell lands on the walker too";

  // The children appear within 60 of where the slime fell, far from where it landed.
  const Point drop = PATHING::ToISO({-300, 100});
  for (const Outcome* o : {&live, &away}) {
    SCOPED_TRACE(o == &live ? "live" : "in the catch-up");
    EXPECT_GT(std::hypot(o->slimeDiedAt.x - drop.x, o->slimeDiedAt.y - drop.y), 150) << "the slime walked";
    ASSERT_EQ(o->children.size(), 2u);
    for (std::size_t i = 0; i < o->children.size(); ++i) {
      EXPECT_LE(std::abs(o->children[i].x - o->slimeDiedAt.x), 61) << "child " << i;
      EXPECT_LE(std::abs(o->children[i].y - o->slimeDiedAt.y), 61) << "child " << i;
    }
  }
}

}  // namespace
}  // namespace qf
