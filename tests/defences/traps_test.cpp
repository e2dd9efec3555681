// Traps: the search every 20 steps from the first, the blast a step later, damage by distance
// with the record's blast radius, the heavy trap's victims and its pass over fliers, the log
// line, and what is left of a spent trap at home and in an attack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "monsters/components/modifiers/PropertyModifiers.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "support/english.hpp"
#include "trap_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Time moves only through steps(), where one step gives each trap still in the registry one attack
// tick. A new trap searches on its own first tick and blasts on the next, so steps(2) carries it
// from armed to spent. Monsters get 100000 health by default, far above a blast's damage, so
// 100000 minus the remaining health reads as the damage taken.
class Traps : public test::TrapTest {};

// Damage falls in a straight line from full at the centre towards half at the blast radius: 1000 x
// (1 - distance / (2 x 50)). At 40 that gives 600 and at 49 it gives 510. The radius itself is
// outside, so the monster at exactly 50 loses nothing and the log counts three victims, not four.
TEST_F(Traps, ABlastHurtsByDistanceFromTheFullDamageAtTheCentre) {
  BTRAP& t = trap();
  ASSERT_EQ(t._size, 50);
  ASSERT_EQ(t.damage(), 1000);
  MonsterBase& atCentre = attacker({0, 0});
  MonsterBase& at40 = attacker({0, 40});
  MonsterBase& at49 = attacker({-49, 0});
  MonsterBase& outside = attacker({50, 0});
  steps(1);
  ASSERT_TRUE(t._hasTargets);
  EXPECT_EQ(atCentre.health(), 100000) << "the blast comes a step after the search";
  steps(1);
  EXPECT_EQ(100000 - atCentre.health(), 1000);
  EXPECT_EQ(100000 - at40.health(), 600);
  EXPECT_EQ(100000 - at49.health(), 510);
  EXPECT_EQ(outside.health(), 100000);
  EXPECT_TRUE(t._fired);
  EXPECT_EQ(t.health(), 0);
  EXPECT_EQ(logOf("trap" + std::to_string(t._id)), "<font color=\"#FF0000\">" + test::english("attack_log_trapdamaged", {{"v1", "Booby Trap"}, {"v2", "3"}}) + "</font>");
}

// The trigger radius of 20 is much smaller than the blast radius of 50, and its edge does not
// count: 19 sets the trap off, 20 does not.
TEST_F(Traps, AMonsterIsFoundStrictlyInsideTheTriggerRadius) {
  struct Case {
    double distance;
    bool found;
  };
  double x = 0;
  for (const Case& c : {Case{19, true}, Case{20, false}}) {
    SCOPED_TRACE(c.distance);
    BTRAP& t = trap(24, {x, 0});
    attacker({x, c.distance});
    steps(1);
    EXPECT_EQ(t._hasTargets, c.found);
    // The earlier trap stays in the registry and keeps ticking, so each case moves 400 along, well
    // out of reach of the last one's trap and monster.
    x += 400;
  }
}

TEST_F(Traps, TheFirstSearchComesAtTheFirstStepThenEveryTwentyAndTheBlastOneLater) {
  BTRAP& t = trap();
  steps(1);  // nobody there yet
  MonsterBase& m = attacker({0, 0});
  // Step 1 found nobody, and these 19 steps bring the count to 20 without a search, although the
  // monster already stands on the trap.
  steps(19);
  EXPECT_FALSE(t._hasTargets) << "steps 2 to 20 search nothing";
  steps(1);  // step 21: the second search
  EXPECT_TRUE(t._hasTargets);
  EXPECT_EQ(m.health(), 100000);
  steps(1);
  EXPECT_EQ(m.health(), 99000);
}

// The build countdown stops the tick before it counts: _retarget is still 0 after 100 steps, a
// span in which a built trap would have searched at steps 1, 21, 41, 61 and 81.
TEST_F(Traps, ATrapUnderConstructionNeverSearches) {
  BTRAP& t = trap();
  t._countdownBuild.Set(30);
  MonsterBase& m = attacker({0, 0});
  steps(100);
  EXPECT_FALSE(t._hasTargets);
  EXPECT_EQ(t._retarget, 0);
  EXPECT_EQ(m.health(), 100000);
}

// The centre takes the full 1000, so healths of 500 and 800 are kills while 100000 survives. In
// the mixed line v2 is the number hit, with the dead included, and v3 the number killed: 500 and
// 100000 give 2 and 1.
TEST_F(Traps, TheLogLineTellsTheHitsAndTheKills) {
  struct Case {
    std::vector<double> healths;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{500, 800}, test::english("attack_log_trapkilled", {{"v1", "Booby Trap"}, {"v2", "2"}})},
      {{500, 100000}, test::english("attack_log_trapdamagedkilled", {{"v1", "Booby Trap"}, {"v2", "2"}, {"v3", "1"}})},
      {{100000}, test::english("attack_log_trapdamaged", {{"v1", "Booby Trap"}, {"v2", "1"}})},
  };
  double x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    BTRAP& t = trap(24, {x, 0});
    for (double h : c.healths) attacker({x, 0}, "C1", kGround, h);
    steps(2);
    EXPECT_EQ(logOf("trap" + std::to_string(t._id)), "<font color=\"#FF0000\">" + c.line + "</font>");
    x += 400;
  }
}

// Both traps get the same 1.5 modifier on damageProperty, but only the booby trap's blast reads
// it: 1000 becomes 1500, while the heavy trap still deals its plain 10000. The heavy trap needs a
// C11 above it, since a C1 would not set it off.
TEST_F(Traps, TheBoobyTrapsDamageTakesItsModifiersAndTheHeavyTrapsDoesNot) {
  auto stronger = std::make_shared<MultiplicationPropertyModifier>(1.5);
  BTRAP& booby = trap(24, {0, 0});
  BTRAP& heavy = trap(117, {400, 0});
  booby.damageProperty->addModifier(stronger);
  heavy.damageProperty->addModifier(stronger);
  MonsterBase& underBooby = attacker({0, 0});
  MonsterBase& underHeavy = attacker({400, 0}, "C11");
  steps(2);
  EXPECT_EQ(100000 - underBooby.health(), 1500);
  EXPECT_EQ(100000 - underHeavy.health(), 10000);
}

TEST_F(Traps, OnlyTheLargestKindsAndChampionsSetOffAHeavyTrap) {
  const std::vector<std::string> setOff = {"C10", "C11", "C12", "IC7", "IC8", "G1", "G5"};
  // C100 and C200 must be refused although C100 begins with C10, so the ids have to be compared
  // whole and not by their beginning.
  const std::vector<std::string> walkOver = {"C1", "C2", "C9", "C13", "C19", "C100", "C200",
                                             "IC1", "IC4", "IC6", "IC12", ""};
  for (const std::string& id : setOff) EXPECT_TRUE(BHEAVYTRAP::setsOff(id)) << id;
  for (const std::string& id : walkOver) EXPECT_FALSE(BHEAVYTRAP::setsOff(id)) << id;

  // Under a ninth kind it stays armed; the first qualifying monster of the query sets it off.
  BTRAP& t = trap(117);
  MonsterBase& small = attacker({0, 0}, "C9");
  // Forty steps hold two searches, at 1 and 21, and both pass over the C9.
  steps(40);
  EXPECT_FALSE(t._hasTargets);
  EXPECT_EQ(small.health(), 100000);
  attacker({5, 0}, "IC8");
  steps(1);  // step 41: the third search
  EXPECT_TRUE(t._hasTargets);
  steps(1);
  EXPECT_LT(small.health(), 100000) << "the blast hurts every ground monster around";
}

// Being a flier outweighs the kind here: a C12 on the ground would set off the heavy trap, a
// flying one does not. Once a ground monster triggers the blast, fliers in range take half of what
// a walker at the same distance would.
TEST_F(Traps, FliersNeverSetOffATrapButAHeavyBlastHurtsThemAtHalf) {
  BTRAP& booby = trap(24, {0, 0});
  BTRAP& heavy = trap(117, {400, 0});
  MonsterBase& overBooby = attacker({0, 0}, "C12", kFlying);
  MonsterBase& overHeavy = attacker({400, 0}, "C12", kFlying);
  MonsterBase& farFlier = attacker({460, 0}, "C12", kFlying);
  MonsterBase& farWalker = attacker({400, 60}, "C1");
  // Searches fall at steps 1, 21 and 41, so the next is step 61. The 21 steps after the C11
  // arrives therefore cover that search, the blast at step 62 and some idle steps of a spent trap.
  steps(60);
  EXPECT_FALSE(booby._hasTargets);
  EXPECT_FALSE(heavy._hasTargets);
  EXPECT_EQ(overHeavy.health(), 100000);

  MonsterBase& big = attacker({400, 0}, "C11");
  steps(21);
  EXPECT_EQ(100000 - big.health(), 10000);
  EXPECT_EQ(100000 - overHeavy.health(), 5000);
  EXPECT_EQ(100000 - farWalker.health(), 6667);  // 10000 x 60 / 90, whole
  EXPECT_EQ(100000 - farFlier.health(), 3333);   // half of that
  EXPECT_EQ(overBooby.health(), 100000);
  EXPECT_EQ(logOf("htrap" + std::to_string(heavy._id)), "<font color=\"#FF0000\">" + test::english("attack_log_trapdamaged", {{"v1", "Heavy Trap"}, {"v2", "4"}}) + "</font>");
}

TEST_F(Traps, InAnAttackASpentTrapStaysHiddenNeverActsAgainAndLeavesTheSave) {
  // This second building is the control for the save: its record must be there at the end, which
  // shows that the trap's record is missing because the trap is spent and not because the save is
  // empty.
  place(Json{{"t", 14}, {"id", 1}, {"X", -300}, {"Y", -300}, {"l", 1}});
  BTRAP& t = trap();
  EXPECT_FALSE(t._mc->visible()) << "attackers never see a trap";
  attacker({0, 0}, "C1", kGround, 500);
  steps(2);
  ASSERT_TRUE(t._fired);
  EXPECT_TRUE(inYard(&t));
  // Redrawing must not bring the spent trap back into view, so visibility is checked again after
  // the raster update.
  t.updateRasterData();
  EXPECT_FALSE(t._mc->visible());

  MonsterBase& next = attacker({0, 0});
  steps(200);
  EXPECT_EQ(next.health(), 100000);
  EXPECT_EQ(t.health(), 0);

  // In an attack the spent trap loses its record but its health of 0 is still saved under
  // damagedHealth. In a raid at home neither entry is written.
  const BuildingSaveData saved = BFOUNDATION::getBuildingSaveData();
  const std::string id = std::to_string(t._id);
  EXPECT_FALSE(saved.records.contains(id));
  EXPECT_EQ(saved.damagedHealth[id], 0);
  EXPECT_TRUE(saved.records.contains("1"));
}

TEST_F(Traps, InARaidAtHomeASpentTrapLeavesTheYardAndTheNextSave) {
  GLOBAL::setMode("build");
  GLOBAL::_loadmode() = "build";
  place(Json{{"t", 14}, {"id", 1}, {"X", -300}, {"Y", -300}, {"l", 1}});
  BTRAP& t = trap();
  EXPECT_TRUE(t._mc->visible()) << "the owner sees the trap at home";
  // The id is copied before the blast because the spent trap then leaves the yard. After the steps
  // the test uses only this number and no longer touches the trap.
  const std::uint32_t id = t._id;
  MonsterBase& raider = attacker({0, 0});
  steps(2);
  EXPECT_EQ(raider.health(), 99000);
  EXPECT_TRUE(InstanceManager::snapshotOf<BTRAP>().present().empty());
  const BuildingSaveData saved = BFOUNDATION::getBuildingSaveData();
  EXPECT_FALSE(saved.records.contains(std::to_string(id)));
  EXPECT_FALSE(saved.damagedHealth.contains(std::to_string(id)));
  EXPECT_TRUE(saved.records.contains("1"));
}

TEST_F(Traps, AVictimThatLeavesBeforeTheBlastLeavesTheTrapUnfiredButSpentOfHealth) {
  BTRAP& t = trap();
  MonsterBase& m = attacker({0, 0});
  steps(1);
  ASSERT_TRUE(t._hasTargets);
  // 300 away is beyond the blast radius of 50, so the blast on the next step finds nobody: health
  // drops to 0, yet _fired stays false and no log line is written.
  moveTo(m, {300, 0});
  steps(1);
  EXPECT_FALSE(t._fired);
  EXPECT_EQ(t.health(), 0);
  EXPECT_EQ(logOf("trap" + std::to_string(t._id)), "");
  // Outside build mode it goes on searching and can go off again.
  moveTo(m, {0, 0});
  // The search at step 1 made the count 1 and the blast step added nothing, so 19 more steps reach
  // 20, the next one searches and the one after blasts: 19 + 1 + 1 = 21.
  steps(21);  // the blast step counted no step towards the next search
  EXPECT_EQ(m.health(), 99000);
  EXPECT_TRUE(t._fired);
}

// Setup marks a trap as fired when its record has 0 health, so the searches due at steps 1 and 21
// do not happen, even with a monster at the centre.
TEST_F(Traps, ATrapLoadedWithoutHealthCountsAsFired) {
  BTRAP& t = trap(24, {0, 0}, Json{{"hp", 0}});
  EXPECT_TRUE(t._fired);
  MonsterBase& m = attacker({0, 0});
  steps(40);
  EXPECT_EQ(m.health(), 100000);
}

// Both traps are finished in build mode, but the counter ends at 1 because Constructed() adds to
// heavytraps for the heavy trap alone.
TEST_F(Traps, ABuiltHeavyTrapCountsForTheAchievement) {
  GLOBAL::setMode("build");
  BTRAP& heavy = trap(117, {0, 0});
  BTRAP& booby = trap(24, {100, 0});
  heavy.Constructed();
  booby.Constructed();
  EXPECT_EQ(ACHIEVEMENTS::_stats()["heavytraps"], 1);
}

}  // namespace
}  // namespace qf
