// The attack bar's siege weapon panel: arming empties the bucket and shows the weapon's ring,
// a bucket change disarms, a refused drop stays armed, the time left's glow, what each
// weapon shows once fired, the vacuum's town hall and the scouting form.
#include <string>

#include "ai/DROPZONE.hpp"
#include "attack_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/display/event.hpp"
#include "platform/fx/display_filters.hpp"
#include "shell/StepClock.hpp"
#include "siege/SiegeWeapon.hpp"
#include "siege/SiegeWeapons.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/SIEGEWEAPONPOPUP.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"

namespace qf::test {
namespace {

// Drives the siege weapon panel on a real top bar: a test stocks a weapon, builds the bar with
// top() and then works the panel through a press, Target(), Fire() and Update(). The panel moves
// from READY to ARMED to FIRED, and the checks compare that state with what ATTACK holds, namely
// the flinger bucket, the creatures available and the drop zone. Weapon stock, bar, bucket and
// yard type are static state shared by the whole program, so stocking has to come before top(),
// and the weapon is switched off before the base fixture is torn down.
class SiegePanel : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    showYard();
    GLOBAL::_attackersFlinger() = 2;
  }
  void TearDown() override {
    // An active weapon is static state, so one left firing by a test would still run in the next;
    // it ends while the attack fixture still stands.
    SiegeWeapons::deactivateWeapon();
    AttackTest::TearDown();
  }
  static void stock(const std::string& id) {
    SiegeWeapons::importWeapons(value::Json{{id, {{"level", 1}, {"quantity", 1}}}});
  }
  // Puts a new bar in UI2::_top() and on the stage. The tests read _siegeweapon right after this
  // call, so the stock, yard type and mode must be set before it.
  std::shared_ptr<UI_TOP> top() {
    auto t = UI2::_top() = UI_TOP::Create();
    GLOBAL::stage()->addChild(t);
    return t;
  }
  static void press(const DisplayObjectPtr& d) {
    MouseEvent e(events::kMouseDown);
    d->dispatchEvent(e);
  }
  static std::shared_ptr<const BitmapData> picture() { return std::make_shared<BitmapData>(80, 80, true, 0xFF336699); }
  // Returns the colour of the first glow filter, or 0 when there is none, so a black glow would
  // look the same as no glow.
  static std::uint32_t glow(const DisplayObject& d) {
    for (const auto& f : fx::filtersOf(d))
      if (const auto* g = std::get_if<fx::GlowFilter>(&f)) return g->color;
    return 0;
  }
};

TEST_F(SiegePanel, ArmingGivesTheLoadedMonstersAndTheChampionBackAndShowsTheWeaponsRing) {
  stock("decoy");
  creatures("C1", 5);
  champion(2, 1);
  auto t = top();
  const auto panel = t->_siegeweapon;
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->txtName()->text(), english("siege_firebtn"));
  load("C1", 3);
  std::shared_ptr<CHAMPIONBUTTON> rurid;
  std::shared_ptr<CREATUREBUTTON> pokey;
  // The bar keeps champion and creature rows in one list; the casts pick the first row of each
  // kind.
  for (const auto& row : t->_creatureButtons) {
    if (!rurid) rurid = std::dynamic_pointer_cast<CHAMPIONBUTTON>(row);
    if (!pokey) pokey = std::dynamic_pointer_cast<CREATUREBUTTON>(row);
  }
  ASSERT_TRUE(rurid && pokey);
  rurid->Send();
  ASSERT_EQ(ATTACK::_flingerBucket().get("G2"), 1);

  press(panel->iconbg());
  EXPECT_EQ(ATTACK::_flingerBucket().get("C1"), 0);
  // Loading 3 of the 5 left 2 available; arming gives the 3 back, which makes 5 again.
  EXPECT_EQ(value::toNumber(ATTACK::_curCreaturesAvailable()["C1"]), 5);
  EXPECT_FALSE(ATTACK::_flingerBucket().has("G2"));
  EXPECT_EQ(rurid->send()->labelField()->text(), english("btn_send"));
  EXPECT_EQ(pokey->countText()->text(), "0 / 5");
  EXPECT_EQ(panel->_state, SIEGEWEAPONPOPUP::ARMED);
  const SiegeWeapon& decoy = *SiegeWeapons::getWeapon("decoy");
  // The ring must exist before its size is read in the next line, hence the assertion instead of
  // an expectation.
  ASSERT_TRUE(ATTACK::_dropZone());
  EXPECT_EQ(ATTACK::_dropZone()->_size, decoy.range());
  EXPECT_EQ(panel->hintText()->text(), english("siege_target_ground"));
  EXPECT_NE(panel->txtName()->text().find(english("siege_cancelbtn")), std::string::npos);

  // "+" on a row disarms: the ring becomes the monsters'.
  pokey->More();
  pokey->Clear();
  EXPECT_EQ(panel->_state, SIEGEWEAPONPOPUP::READY);
  EXPECT_EQ(panel->txtName()->text(), english("siege_firebtn"));
  EXPECT_FALSE(panel->timerRunning());
}

TEST_F(SiegePanel, ARefusedActivationChangesNothingOnThePanel) {
  stock("vacuum");  // with no target in the yard the vacuum refuses to start
  creatures("C1", 5);
  auto t = top();
  const auto panel = t->_siegeweapon;
  ASSERT_TRUE(panel);
  load("C1", 2);
  // Target() is the step that arms. It empties the bucket before it tries the weapon, so the 2
  // loaded monsters go back even though the vacuum refuses.
  panel->Target();
  EXPECT_EQ(panel->_state, SIEGEWEAPONPOPUP::READY);
  EXPECT_EQ(ATTACK::_flingerBucket().get("C1"), 0) << "the bucket was emptied before the attempt";
  // The drop ring fires only while armed; a refused drop keeps the panel armed.
  panel->_state = SIEGEWEAPONPOPUP::ARMED;
  // The refused Target() armed nothing, so state and ring are set by hand here; without this ring
  // the last check would have nothing to find.
  ATTACK::DropZone(100, 1);
  panel->Fire(100, 100);
  EXPECT_EQ(panel->_state, SIEGEWEAPONPOPUP::ARMED);
  EXPECT_TRUE(ATTACK::_dropZone());
}

TEST_F(SiegePanel, TheDecoyFiresAtTheDropWithItsClockAndDrainButNoHealth) {
  stock("decoy");
  auto t = top();
  const auto panel = t->_siegeweapon;
  ASSERT_TRUE(panel);
  // The picture is handed over directly, so the tint and the mask checked below have an image
  // without a load.
  panel->pictureArrived(picture());
  panel->Target();
  ASSERT_EQ(panel->_state, SIEGEWEAPONPOPUP::ARMED);
  panel->Fire(100, 100);
  ASSERT_EQ(panel->_state, SIEGEWEAPONPOPUP::FIRED);
  EXPECT_FALSE(ATTACK::_dropZone());
  EXPECT_TRUE(panel->tint()) << "a weapon with a duration drains a tinted layer";
  EXPECT_FALSE(panel->healthBarBitmap()) << "the decoy has no health";

  // The count limits the loop, so a clock that stops advancing fails the checks below instead of
  // hanging the run. The two loops stop on either side of the colour change: 10 seconds glow blue,
  // 9 glow red.
  for (int i = 0; i < 100000 && SiegeWeapons::getTimeRemaingOnActiveWeapon() > 10; ++i) StepClock::step();
  panel->Update();
  EXPECT_EQ(panel->timeText()->text(), "10s");
  EXPECT_EQ(glow(*panel->timeLeftMC()), 0x0000FFu);
  for (int i = 0; i < 100000 && SiegeWeapons::getTimeRemaingOnActiveWeapon() > 9; ++i) StepClock::step();
  panel->Update();
  EXPECT_EQ(panel->timeText()->text(), "9s");
  EXPECT_EQ(glow(*panel->timeLeftMC()), 0xFF0000u);

  // The end leaves the greyed picture alone.
  SiegeWeapons::deactivateWeapon();
  // The panel learns of the weapon's end in Update(), so the finished flag is checked after this
  // call.
  panel->Update();
  EXPECT_TRUE(panel->_isWeaponFinished);
  EXPECT_FALSE(panel->timeLeftMC()->visible());
  // A mask scaled to 0 means the tinted layer has drained completely.
  EXPECT_DOUBLE_EQ(panel->mask()->scaleY(), 0);
}

TEST_F(SiegePanel, TheHealthStripStepsThroughTwentyOneLooks) {
  struct Case {
    double d, m;
    int row;
  };
  // Rows are 6 apart, from 0 to 120, which makes 21. Half health is 10 steps, so 60; 97 of 100 has
  // lost 0.6 of a step and already shows row 6. Health above the maximum counts as full, and a
  // maximum of 0 gives row 0.
  for (const Case& c : {Case{100, 100, 0}, Case{50, 100, 60}, Case{1, 100, 120}, Case{0, 100, 120},
                        Case{97, 100, 6}, Case{250, 100, 0}, Case{5, 0, 0}})
    EXPECT_EQ(SIEGEWEAPONPOPUP::healthRow(c.d, c.m), c.row) << c.d << "/" << c.m;
}

TEST_F(SiegePanel, TheVacuumNeedsAStandingTownHallAndTheBarRemovesThePanelWithout) {
  stock("vacuum");
  auto t = top();
  ASSERT_TRUE(t->_siegeweapon);
  // The yard has no town hall, so validation fails and drops the panel from the bar. The repeated
  // call below covers a bar that has no panel left to drop.
  EXPECT_FALSE(t->validateSiegeWeapon());
  EXPECT_FALSE(t->_siegeweapon);
  EXPECT_FALSE(t->validateSiegeWeapon()) << "without a panel";
}

TEST_F(SiegePanel, NoPanelWithoutAWeaponOrInTheRealmsYardsAndOnlyThePictureWhenScouting) {
  auto none = top();
  EXPECT_FALSE(none->_siegeweapon);
  stock("decoy");
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  EXPECT_FALSE(top()->_siegeweapon);
  // The main yard is restored first, so the scouting bar below differs by its mode and not by the
  // realm's yard.
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::setMode("view");
  GLOBAL::_loadmode() = "view";
  MapRoomManager::instance().setMapRoomVersion(3);
  auto scout = top();
  // The map room manager is a shared instance. Its version goes back before the assertions,
  // because a failed ASSERT returns at once and would leave 3 behind for later tests.
  MapRoomManager::instance().setMapRoomVersion(1);
  ASSERT_TRUE(scout->_siegeweapon);
  EXPECT_FALSE(scout->_siegeweapon->timerRunning());
  EXPECT_FALSE(scout->_siegeweapon->iconbg()->buttonMode()) << "no pointer handling";
}

}  // namespace
}  // namespace qf::test
