// The alliance powers: which map each mode reads, the transforms while held, end times that
// pass without taking a power away, the buffs they hook, and the sides dropped without an
// alliance.
#include <gtest/gtest.h>

#include "alliances/POWERUPS.hpp"
#include "baseBuffs/BaseBuffHandler.hpp"
#include "shell/LOGIN.hpp"
#include "support/alliances.hpp"
#include "yard/BaseAllianceReply.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Drives the alliance powers through their shared static state: a test sets the game mode, fills
// the maps by POWERUPS::Setup, by a yard reply or directly, and then reads the result back through
// CheckPowers, Apply, Timeleft or the buff handler. The mode has to be set before Setup, because
// it decides which list reaches the own map. Since the state outlives a single call, the loops set
// it up again for each case and would show anything left from the one before.
class PowerupsTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    // Player and yard owner share id 50, so the yard counts as the player's own until a test
    // changes the owner.
    LOGIN::_playerID() = 50;
    BASE::_userID() = 50;
    BaseBuffHandler::instance().initialize();
  }
  // Gives each name the same end time; the default 5000 lies 4000 ahead of the game clock, which
  // stands at 1000.
  static Json list(std::initializer_list<const char*> names, double endtime = 5000) {
    Json out = Json::array();
    for (const char* n : names) out.push_back(Json{{"id", n}, {"endtime", endtime}});
    return out;
  }
};

TEST_F(PowerupsTest, EachModeReadsItsMap) {
  const Json defender = list({"ap_conquest"}), attacker = list({"ap_declarewar"});
  struct Case {
    const char* mode;
    const char* held;  // the power the mode's map holds
    int count;
  } cases[] = {{"build", "ap_conquest", 1},  {"attack", "ap_declarewar", 1}, {"wmattack", "ap_declarewar", 1},
               {"view", "ap_declarewar", 1}, {"iattack", "ap_declarewar", 1}, {"help", "ap_declarewar", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GLOBAL::setMode(c.mode);
    POWERUPS::Setup(&defender, &attacker);
    EXPECT_EQ(POWERUPS::CheckPowers(c.held), 1);
    EXPECT_EQ(POWERUPS::CheckPowers(), c.count);
    // Compares addresses, not contents: without an argument GetPowerups must hand back the very
    // map that the state's flag names, and NORMAL is asked before DEFENSE.
    EXPECT_EQ(&POWERUPS::GetPowerups(), &POWERUPS::GetPowerups(POWERUPS::state().NORMAL    ? "NORMAL"
                                                                 : POWERUPS::state().DEFENSE ? "DEFENSE"
                                                                                              : "OFFENSE"));
  }
  // In an Ashdeep attack the own map holds the attacker's list, the attacker map too.
  GLOBAL::setMode("iattack");
  POWERUPS::Setup(nullptr, &attacker);
  EXPECT_TRUE(POWERUPS::state().NORMAL);
  EXPECT_EQ(POWERUPS::GetPowerups().size(), 1u);
  // In build mode an attacker list fills the attacker map alone.
  GLOBAL::setMode("build");
  POWERUPS::Setup(nullptr, &attacker);
  EXPECT_EQ(POWERUPS::CheckPowers("ap_declarewar", "OFFENSE"), 1);
  // The iattack set-up just above left one entry in the own map, so zero also shows that nothing
  // of it is carried over. An empty name counts the whole map.
  EXPECT_EQ(POWERUPS::CheckPowers("", "NORMAL"), 0);
}

TEST_F(PowerupsTest, TransformsApplyOnlyWhileTheCurrentModesMapHoldsThePower) {
  struct Case {
    const char* power;
    double value;
    // Conquest leaves three quarters in whole numbers: 101 gives 75.75 and comes out as 76, 4
    // gives 3. Armament brings 40 to zero, and ap_other passes its value through, held or not.
    double held, notHeld;
  } cases[] = {{"ap_conquest", 101, 76, 101},
               {"ap_conquest", 4, 3, 4},
               {"ap_declarewar", 3, 5, 3},
               {"ap_armament", 40, 0, 40},
               {"ap_other", 7, 7, 7}};
  GLOBAL::setMode("view");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    const Json held = list({c.power});
    POWERUPS::Setup(nullptr, &held);
    EXPECT_EQ(POWERUPS::Apply(c.power, {c.value}), c.held);
    POWERUPS::Setup(&held, nullptr);  // outside build mode a defender list is not the player's
    EXPECT_EQ(POWERUPS::Apply(c.power, {c.value}), c.notHeld);
  }
}

TEST_F(PowerupsTest, EntriesWithoutANameOrEndTimeAreSkippedAndAnEndedPowerStaysHeld) {
  GLOBAL::setMode("build");
  const Json defender = Json::array({Json{{"id", ""}, {"endtime", 5000}}, Json{{"id", "ap_armament"}, {"endtime", 0}},
                                     Json{{"id", "ap_conquest"}, {"endtime", 900}}});
  POWERUPS::Setup(&defender);
  EXPECT_EQ(POWERUPS::CheckPowers(), 1);
  EXPECT_EQ(POWERUPS::CheckPowers("ap_conquest", "NORMAL"), 1);
  EXPECT_EQ(POWERUPS::Timeleft("ap_conquest"), -100);  // game clock at 1000
  EXPECT_EQ(POWERUPS::Apply("ap_conquest", {8}), 6);
  // A power that is not held reads zero, while a held one that has ended reads negative.
  EXPECT_EQ(POWERUPS::Timeleft("ap_armament"), 0);
  // One entry in two maps shares its end time: ending it in one ends it in both.
  GLOBAL::t() = 1200;
  POWERUPS::Remove("ap_conquest", "DEFENSE");
  // Left alone, the entry would read 900 - 1200 = -300 by now, so zero shows that the removal from
  // the other map reached it.
  EXPECT_EQ(POWERUPS::Timeleft("ap_conquest", "NORMAL"), 0);
  EXPECT_EQ(POWERUPS::CheckPowers("ap_conquest", "NORMAL"), 1);
}

TEST_F(PowerupsTest, HeldPowersAddTheirBuffsOnceAndArmamentOnlyInDefence) {
  struct Case {
    const char* mode;
    const char* power;
    std::uint32_t buff;
    bool added;
  } cases[] = {{"build", "ap_armament", 8, true},     {"attack", "ap_armament", 8, false},
               {"view", "ap_armament", 8, false},     {"attack", "ap_conquest", 9, true},
               {"build", "ap_declarewar", 11, true},  {"view", "ap_declarewar", 11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.power);
    BaseBuffHandler& buffs = BaseBuffHandler::instance();
    // The handler is one shared instance; without a fresh start the previous case's buff would
    // spoil the count below.
    buffs.clearBuffs();
    buffs.initialize();
    GLOBAL::setMode(c.mode);
    const Json held = list({c.power});
    // Both sides get the same list, so whichever map the mode reads holds the power and the mode
    // alone decides about the buff.
    POWERUPS::Setup(&held, &held);
    POWERUPS::Setup(&held, &held);
    EXPECT_EQ(buffs.getBuffByID(c.buff) != nullptr, c.added);
    ASSERT_TRUE(buffs.buffs());
    EXPECT_EQ(buffs.buffs()->size(), c.added ? 1u : 0u) << "a second set-up adds no second buff";
  }
}

TEST_F(PowerupsTest, AReplyWithBothKeysKeepsBothMaps) {
  GLOBAL::setMode("build");
  yardalliance::apply(Json{{"powerups", list({"ap_conquest"})}, {"attpowerups", list({"ap_declarewar"})}}, false);
  EXPECT_EQ(POWERUPS::CheckPowers("ap_conquest", "DEFENSE"), 1);
  EXPECT_EQ(POWERUPS::CheckPowers("ap_declarewar", "OFFENSE"), 1);
  // A reply with neither key leaves them as they were.
  yardalliance::apply(Json::object(), true);
  EXPECT_EQ(POWERUPS::CheckPowers("", "DEFENSE"), 1);
}

TEST_F(PowerupsTest, ValidateDropsTheSidesWithoutAnAlliance) {
  struct Case {
    const char* mode;
    bool ownYard;
    bool inAlliance;
    // Entries left in each map, from one apiece. Without an alliance the own map is emptied in
    // each case; building in the own yard also empties the defender's, and attacking another's
    // yard also empties the attacker's. A member loses nothing.
    int mine, defender, attacker;
  } cases[] = {{"build", true, false, 0, 0, 1},  {"build", false, false, 0, 1, 1}, {"attack", false, false, 0, 1, 0},
               {"attack", true, false, 0, 1, 1}, {"attack", false, true, 1, 1, 1}, {"view", false, false, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.ownYard ? " own" : " other") + (c.inAlliance ? " member" : ""));
    ALLIANCES::Clear();
    if (c.inAlliance) test::joinAlliance(7);
    BASE::_userID() = c.ownYard ? 50 : 60;
    POWERUPS::Clear();
    // Fills the maps directly, since Setup would distribute the entries by mode.
    for (auto* map : {&POWERUPS::state().mypowerups, &POWERUPS::state().powerups, &POWERUPS::state().attpowerups})
      test::holdPower(*map, "ap_conquest");
    GLOBAL::setMode(c.mode);
    POWERUPS::Validate();
    EXPECT_EQ(POWERUPS::CheckPowers("", "NORMAL"), c.mine);
    EXPECT_EQ(POWERUPS::CheckPowers("", "DEFENSE"), c.defender);
    EXPECT_EQ(POWERUPS::CheckPowers("", "OFFENSE"), c.attacker);
  }
}

}  // namespace
}  // namespace qf
