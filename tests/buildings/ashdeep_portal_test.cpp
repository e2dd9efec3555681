// The realm portal as a building: made at its stage outside the grid, raised level by level
// (never lowered, never past its last), the surface's realm buildings unlocked once it had
// risen, and the way in: switched off, the descent, or the yard switch after the saves.
#include <gtest/gtest.h>

#include "buildings/BuildingClasses.hpp"
#include "building_fixture.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_EVENT.hpp"
#include "maproom_ashdeep/ASHDEEP_EMERGENCE_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/message_boxes.hpp"

namespace qf {
namespace {

using Json = value::Json;

class AshdeepPortalTest : public test::BuildingTest {
 protected:
  // A type with no record at all reads as not blocked, so block the types first if a test is to
  // prove an unlocking.
  static bool blocked(int type) {
    const catalogue::BuildingProps* r = GLOBAL::buildingRecord(type);
    return r && r->isBlocked();
  }
  static void block(int type) {
    for (catalogue::BuildingProps& r : *GLOBAL::_buildingProps())
      if (r.id == type) r.block = true;
  }
};

// The steps run in order on one portal: 3 raises it, 2 is then ignored and 9 stops at the last
// level, 5. At that level isAboveMaxLevel already answers true, so it means the top has been
// reached, not passed.
TEST_F(AshdeepPortalTest, APortalIsMadeAtItsStageAndNeverLoweredOrRaisedPastItsLast) {
  EXPECT_FALSE(ASHDEEPPORTAL::isAboveMaxLevel()) << "no portal yet";
  ASHDEEPPORTAL* portal = ASHDEEPPORTAL::AddPortal(0);
  ASSERT_TRUE(portal);
  EXPECT_EQ(ASHDEEPPORTAL::building(), portal);
  EXPECT_EQ(portal->_lvl.Get(), 1) << "stage 0 is a hidden level-1 portal";
  EXPECT_EQ(portal->GetMaxLevel(), 5);
  const struct {
    int asked, level;
  } steps[] = {{0, 1}, {3, 3}, {2, 3}, {9, 5}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.asked);
    portal->SetLevel(s.asked);
    EXPECT_EQ(portal->_lvl.Get(), s.level);
  }
  EXPECT_TRUE(ASHDEEPPORTAL::isAboveMaxLevel());
}

TEST_F(AshdeepPortalTest, ARisenPortalUnlocksTheRealmBuildingsFromTheNextLoadOnAndOnlyOnTheSurface) {
  const int realmTypes[] = {129, 132, 133, 134};
  for (int t : realmTypes) block(t);
  // The unlocking is checked when the portal is made, here still at stage 4. Raising it to 5
  // afterwards changes no block, and it takes another AddPortal at stage 5 to lift them.
  ASHDEEPPORTAL* portal = ASHDEEPPORTAL::AddPortal(4);
  portal->SetLevel(5);
  for (int t : realmTypes) EXPECT_TRUE(blocked(t)) << t << ": checked before the rise";
  ASHDEEPPORTAL::AddPortal(5);
  for (int t : realmTypes) EXPECT_FALSE(blocked(t)) << t;

  for (int t : realmTypes) block(t);
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  // Making and raising the portal are both tried, and in an Ashdeep yard neither may lift a block.
  ASHDEEPPORTAL::AddPortal(5)->SetLevel(5);
  for (int t : realmTypes) EXPECT_TRUE(blocked(t)) << t << ": nothing unlocks below";
}

TEST_F(AshdeepPortalTest, TheWayInIsClosedByTheFlagLeadsToTheDescentAndOnceItIsPassedSwitchesYards) {
  GLOBAL::_layerTop() = std::make_shared<Sprite>();
  GLOBAL::_flags() = Json{{"ashdeep", 0}};
  ASHDEEPPORTAL::EnterPortal();
  ASSERT_EQ(test::messageBoxTexts().size(), 1u);
  // The box shows the key itself, as no language is loaded in this test.
  EXPECT_EQ(test::messageBoxTexts().back(), "ashdeep_msg_disabled");
  EXPECT_FALSE(MAPROOM_DESCENT::loadThenShow());

  GLOBAL::_flags() = Json{{"ashdeep", 1}};
  ASHDEEPPORTAL::EnterPortal();
  EXPECT_TRUE(MAPROOM_DESCENT::loadThenShow());

  // A descent level of 14 counts as passed, so from here on the portal switches yards and no
  // longer leads to the descent.
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  BASE::_saveCounterA() = BASE::_saveCounterB() + 1;  // a save asked for and not answered
  ASHDEEPPORTAL::EnterPortal();
  EXPECT_EQ(GLOBAL::_toggleYardWaiting(), 1) << "waits for the save";
  BASE::_saveCounterA() = BASE::_saveCounterB();
  // The waiting mark is cleared by hand so that the next entry starts from an even save count and
  // goes through at once.
  GLOBAL::_toggleYardWaiting() = 0;
  // The trace is on for this one call alone, so the list holds nothing from the setup.
  CallTrace::state().on = true;
  CallTrace::state().calls.clear();
  ASHDEEPPORTAL::EnterPortal();
  CallTrace::state().on = false;
  Json asked;
  // "BASE.Load " is ten characters long, so what follows from position 10 is the call's arguments
  // as JSON. If there were several loads, the last would be kept.
  for (const std::string& call : CallTrace::state().calls)
    if (call.rfind("BASE.Load ", 0) == 0) asked = Json::parse(call.substr(10));
  ASSERT_TRUE(asked.is_object());
  EXPECT_EQ(asked["mode"], "ibuild");
  EXPECT_EQ(asked["yardType"], EnumYardType::ASHDEEP_YARD);
}

TEST_F(AshdeepPortalTest, AClickOnAPortalNotYetRisenAsksItsDialogueOutsideTheRaid) {
  ASHDEEPPORTAL* portal = ASHDEEPPORTAL::AddPortal(3);
  portal->Click();
  // The first click has already left its 3 in the list; the second, made during the raid, must not
  // add another.
  ASHDEEP_EMERGENCE_EVENT::isAttackActive() = true;
  portal->Click();
  EXPECT_EQ(ASHDEEP_EMERGENCE_POPUPS::state().rsvps, std::vector<int>{3}) << "none during the raid";
}

}  // namespace
}  // namespace qf
