// Build, upgrade and fortify checks over the real building tables.
#include <functional>
#include <string>
#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "progression/QUESTS.hpp"
#include "rules_fixture.hpp"
#include "support/english.hpp"

namespace qf::test {
namespace {

// Runs the yard's build, upgrade and fortify checks over the real building tables and compares the
// refusal, its message and the resource it names with expected values. Most checks sit in a table
// whose lambdas each arrange a yard through the fixture's static helpers and return the result.
// The loop over that table resets the fixture by hand before each case, so an arrangement starts
// from SetUp's state: main yard, tutorial stage 205, no town hall. Separate tests cover the cost
// attached to an answer, requirements, building counts and the expected town hall level.
struct RuleCase {
  const char* name;
  std::function<BuildCheckResult()> run;  // arranges the yard and asks
  bool error;
  std::string message;
  // Slot of the resource that falls short, numbered as in ResourceSet: 3 is putty, or sulfur in
  // the Ashdeep set. Cases refused for another reason leave it at 0.
  int needResource = 0;
};

// The expected texts are worked out while this list is built; the lambdas wait until the test
// calls run(). They are not members of the fixture, so they need its helpers to be public and
// static.
std::vector<RuleCase> ruleCases() {
  using R = RulesTest;
  return {
      {"rewarded type passes with no hall, no resources and the tutorial running",
       [] {
         // Undoes the stage 205 from SetUp, so that only the rewarded flag can let the type
         // through.
         TUTORIAL::_stage() = 0;
         R::record(132).rewarded = true;
         return BASE::CanBuild(132);
       },
       false, ""},
      {"no town hall: the first level that allows the type", [] { return BASE::CanBuild(20); }, true,
       english("base_builderr_thlevelreqd", {{"v1", "1"}})},
      {"academy at town hall 2 waits for level 3",
       [] {
         R::stand(14, 2);
         return BASE::CanBuild(26);
       },
       true, english("base_builderr_thlevelreqd", {{"v1", "3"}})},
      {"three cannons at town hall 2: the next level allows more",
       [] {
         R::stand(14, 2);
         // Three is exactly the allowance at hall level 2: with two standing, a third still passes
         // in the placement case below.
         for (int i = 0; i < 3; ++i) R::stand(20, 1);
         return BASE::CanBuild(20);
       },
       true, english("base_builderr_uth")},
      {"six cannons at town hall 10: no level allows more",
       [] {
         R::stand(14, 10);
         for (int i = 0; i < 6; ++i) R::stand(20, 1);
         return BASE::CanBuild(20);
       },
       true, english("base_builderr_onlybuildx", {{"v1", "6"}})},
      {"the building being placed is not counted",
       [] {
         R::stand(14, 2);
         R::rich(BASE::_resources());
         for (int i = 0; i < 2; ++i) R::stand(20, 1);
         // The level 0 cannon is already on the yard, which makes three in all, the count refused
         // above. Naming it as the new building leaves two, so the third is allowed.
         GLOBAL::_newBuilding() = &R::stand(20, 0);
         return BASE::CanBuild(20);
       },
       false, ""},
      {"hatchery without housing",
       [] {
         R::stand(14, 1);
         // Plenty of every resource, so the missing housing is the only thing left to refuse.
         R::rich(BASE::_resources());
         return BASE::CanBuild(13);
       },
       true, english("requirements_notmet")},
      {"tutorial stage below the type's",
       [] {
         TUTORIAL::_stage() = 10;
         R::stand(14, 2);
         return BASE::CanBuild(20);
       },
       true, english("base_builderr_locked")},
      {"taunt sign on the own yard", [] { return BASE::CanBuild(52); }, true, english("base_builderr_ownyard1")},
      {"tower on a yard being viewed",
       [] {
         // No town hall stands here either, yet the answer is about the yard and not the hall
         // level: the mode is checked first.
         GLOBAL::setMode("view");
         return BASE::CanBuild(20);
       },
       true, english("base_builderr_ownyard2")},
      {"twigs and putty short: putty, the higher resource, is named",
       [] {
         R::stand(14, 2);
         BASE::_resources().amount(1).Set(100);
         BASE::_resources().amount(2).Set(1000);
         // 300 in stock and 700 missing put the putty cost at 1,000. Twigs are short as well, but
         // a single resource is reported.
         BASE::_resources().amount(3).Set(300);
         return BASE::CanBuild(24);
       },
       true, "You need 700 more Putty", 3},
      {"skip-cost flag: a player with nothing builds",
       [] {
         R::stand(14, 2);
         // Same hall and type as the case above, where the cost refused it; the second argument
         // takes the cost out of the check.
         return BASE::CanBuild(24, true);
       },
       false, ""},
      {"main quake tower before the descent",
       [] {
         R::stand(14, 5);
         // The hall level alone is not enough: without the descent the tower is refused even at 3.
         GLOBAL::StatSet("underhalLevel", 3);
         return BASE::CanBuild(129);
       },
       true, english("ashdeep_building_requirement")},
      {"main quake tower after the descent with no Ashdeep hall",
       [] {
         R::stand(14, 5);
         R::afterDescent(0);
         return BASE::CanBuild(129);
       },
       true, english("base_builderr_noashstate")},
      {"main quake tower with Ashdeep hall 3 is paid from the Ashdeep set",
       [] {
         R::stand(14, 5);
         R::afterDescent(3);
         // Only the Ashdeep set is filled, so a pass shows that the main set is not charged for
         // this tower.
         R::rich(BASE::_iresources());
         return BASE::CanBuild(129);
       },
       false, ""},
      {"main quake tower with Ashdeep hall 3 and too little sulfur",
       [] {
         R::stand(14, 5);
         R::afterDescent(3);
         R::rich(BASE::_iresources());
         R::rich(BASE::_resources());
         // Must follow rich(), which would overwrite it. The cost is 125,000, so 25,000 leaves
         // 100,000 missing; the full main set does not make up for it.
         BASE::_iresources().amount(3).Set(25000);
         return BASE::CanBuild(129);
       },
       true, "You need 100,000 more Sulfur", 3},
      {"main quake towers at the Ashdeep hall's allowance",
       [] {
         R::stand(14, 5);
         R::afterDescent(2);
         // One tower already uses up what an Ashdeep hall of 2 allows.
         R::stand(129, 1);
         return BASE::CanBuild(129);
       },
       true, english("base_builderr_uuh")},
      {"upgrade with two unmet requirements joins them with and",
       [] {
         // Hall 3 is one level short and no locker stands at all. The locker is named without a
         // level, unlike the ones in the next case.
         R::stand(14, 3);
         return BASE::CanUpgrade(R::stand(15, 2));
       },
       true, english("base_uperr_buildings", {{"v1", "Town Hall (level 4) and Monster Locker"}})},
      {"upgrade with three unmet requirements",
       [] {
         R::stand(14, 5);
         // Hall, locker and academy each stand one level below what the upgrade asks, so all three
         // are listed with the level needed.
         R::stand(8, 3);
         R::stand(26, 2);
         return BASE::CanUpgrade(R::stand(116, 1));
       },
       true,
       english("base_uperr_buildings",
               {{"v1", "Town Hall (level 6), Monster Locker (level 4) and Monster Academy (level 3)"}})},
      {"upgrade short of putty names the shortfall",
       [] {
         R::stand(14, 2);
         return BASE::CanUpgrade(R::stand(20, 1));
       },
       true, english("base_uperr_resources", {{"v1", "2,500"}, {"v2", "Putty"}}), 3},
      {"upgrade while building",
       [] {
         R::stand(14, 2);
         BFOUNDATION& cannon = R::stand(20, 1);
         // A running build countdown is reported ahead of requirements and cost.
         cannon._countdownBuild.Set(10);
         return BASE::CanUpgrade(cannon);
       },
       true, english("base_uperr_stillbuilding")},
      {"upgrade without a town hall", [] { return BASE::CanUpgrade(R::stand(20, 1)); }, true,
       english("base_uperr_th")},
      {"fortify a type that cannot be",
       [] {
         R::stand(14, 5);
         return BASE::CanFortify(R::stand(1, 1));
       },
       true, ""},
      {"fortify a cannon below town hall 5",
       [] {
         R::stand(14, 4);
         R::rich(BASE::_resources());
         return BASE::CanFortify(R::stand(20, 5));
       },
       true, english("base_forterr_buildings", {{"v1", "Town Hall (level 5)"}})},
      {"Ashdeep quake tower 5 to 6 with an Ashdeep hall of 5",
       [] {
         // Has to come before stand(), so that the buildings are made while the Ashdeep table is
         // in place. Type 14 is then the Underhall of the message.
         R::onYard(EnumYardType::ASHDEEP_YARD);
         R::stand(14, 5);
         R::rich(BASE::_resources());
         return BASE::CanUpgrade(R::stand(129, 5));
       },
       true, english("base_uperr_buildings", {{"v1", "Underhall (level 6)"}})},
      {"Ashdeep quake tower 5 to 6 once the Ashdeep hall stands at 6",
       [] {
         R::onYard(EnumYardType::ASHDEEP_YARD);
         R::stand(14, 6);
         // On an Ashdeep yard the cost comes from the yard's own set, unlike the main yard's quake
         // tower, which is paid from _iresources().
         R::rich(BASE::_resources());
         return BASE::CanUpgrade(R::stand(129, 5));
       },
       false, ""},
  };
}

TEST_F(RulesTest, ChecksOverTheRealTables) {
  for (const RuleCase& c : ruleCases()) {
    SCOPED_TRACE(c.name);
    // GoogleTest calls SetUp and TearDown once per test, not once per case. Tearing down first
    // clears the fixture's own SetUp or the previous case; the last SetUp is left for the
    // framework to tear down.
    TearDown();
    SetUp();
    const BuildCheckResult r = c.run();
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.errorMessage, c.message);
    EXPECT_EQ(r.needResource, c.needResource);
  }
}

// A refusal for lack of resources still carries the price, so a caller can show it.
TEST_F(RulesTest, UpgradeCostIsTheStepOnceTheStateChecksPass) {
  stand(14, 2);
  BFOUNDATION& cannon = stand(20, 1);
  const BuildCheckResult poor = BASE::CanUpgrade(cannon);
  ASSERT_TRUE(poor.costs);
  // The cost list is indexed from 0 by the level already reached: going from level 1 to 2 is entry
  // 1.
  EXPECT_EQ(*poor.costs, record(20).costs->at(1));

  rich(BASE::_resources());
  const BuildCheckResult paid = BASE::CanUpgrade(cannon);
  EXPECT_FALSE(paid.error);
  EXPECT_EQ(paid.costs->r1, 10000);
  EXPECT_EQ(paid.costs->time, 900);
}

// Steps refused for their state carry a cost that is present but all zero, unlike the mushroom's
// answer below, which has none.
TEST_F(RulesTest, RefusedStepsCarryTheZeroCost) {
  stand(14, 10);
  const BuildCheckResult full = BASE::CanUpgrade(*GLOBAL::townHall());
  EXPECT_EQ(full.errorMessage, english("base_uperr_fully"));
  ASSERT_TRUE(full.costs);
  EXPECT_EQ(*full.costs, catalogue::CostLevel{});

  // The new hall takes over as the yard's town hall, so the housing is now measured against level
  // 3 and not 10.
  stand(14, 3);
  const BuildCheckResult unmet = BASE::CanUpgrade(stand(15, 2));
  ASSERT_TRUE(unmet.costs);
  EXPECT_EQ(*unmet.costs, catalogue::CostLevel{});
}

TEST_F(RulesTest, MushroomsAndRewardsAnswerWithoutACost) {
  BFOUNDATION& mushroom = stand(7, 1);
  // Set by hand on the standing building, since the check goes by the class here.
  mushroom._class = "mushroom";
  EXPECT_FALSE(BASE::CanUpgrade(mushroom).costs);
  EXPECT_FALSE(BASE::CanFortify(mushroom).error);
}

TEST_F(RulesTest, HasRequirementsNeedsTheDescentForTheAshdeepHall) {
  const catalogue::CostLevel quake = record(129).costs->at(0);
  // Set before the descent, so the first check fails for the missing descent alone and the second
  // differs in nothing else.
  GLOBAL::StatSet("underhalLevel", 3);
  EXPECT_FALSE(BASE::HasRequirements(quake));
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  EXPECT_TRUE(BASE::HasRequirements(quake));
  // A cost without requirements is met on any yard.
  EXPECT_TRUE(BASE::HasRequirements(catalogue::CostLevel{}));
}

// With levels 1, 3 and 0 on the yard, the plain count takes in all three cannons, a level of 2
// counts those at 2 or above (one), and the last flag with level 0 leaves only the unfinished one.
TEST_F(RulesTest, CountsBuildingsAtALevel) {
  stand(20, 1);
  stand(20, 3);
  stand(20, 0);  // still being built
  stand(21, 5);
  EXPECT_EQ(BASE::hasNumBuildings(20), 3);
  EXPECT_EQ(BASE::hasNumBuildings(20, 2), 1);
  EXPECT_EQ(BASE::hasNumBuildings(20, 0, true), 1);
  EXPECT_EQ(BASE::hasNumBuildings(22), 0);
}

struct HallCase {
  const char* name;
  std::uint32_t yard;
  // Runs after the yard is switched and a level 1 town hall stands, so it adds only what should
  // raise the expected level.
  std::function<void()> arrange;
  int expected;
};

TEST_F(RulesTest, ExpectedTownHallLevel) {
  const std::vector<HallCase> cases = {
      {"only the town hall", EnumYardType::MAIN_YARD, [] {}, 1},
      {"a level-1 locker", EnumYardType::MAIN_YARD, [] { stand(8, 1); }, 3},
      {"a level-7 housing", EnumYardType::MAIN_YARD, [] { stand(15, 7); }, 7},
      {"the last flinger listed counts, not the highest", EnumYardType::MAIN_YARD,
       [] {
         // The order matters: the level 1 flinger comes last and decides, so the level 5 one does
         // not raise the result.
         stand(5, 5);
         stand(5, 1);
       },
       1},
      {"four sniper towers", EnumYardType::MAIN_YARD,
       [] {
         for (int i = 0; i < 4; ++i) stand(21, 1);
       },
       3},
      {"harvester progress counter", EnumYardType::MAIN_YARD, [] { QUESTS::_global()["brlvl"] = 8; }, 4},
      {"progress counters outside the main yard", EnumYardType::OUTPOST,
       [] { QUESTS::_global()["brlvl"] = 8; }, 1},
      {"four Ashdeep quake towers", EnumYardType::ASHDEEP_YARD,
       [] {
         for (int i = 0; i < 4; ++i) stand(129, 1);
       },
       6},
      {"an Ashdeep booby trap", EnumYardType::ASHDEEP_YARD, [] { stand(24, 1); }, 2},
  };
  for (const HallCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The yard type goes first so the hall is made under the right table.
    onYard(c.yard);
    stand(14, 1);
    c.arrange();
    EXPECT_EQ(BASE::CaluclateExpectedTownHallLevel(), c.expected);
  }
}

}  // namespace
}  // namespace qf::test
