// The champion chamber window: a slot for each champion in ascending kind, freeze on the one
// out and thaw on the frozen ones, the refusals that close it, the stats of the slot pointed
// at, and the window it opens instead of nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/CHAMPIONCHAMBER.hpp"
#include "champion_window_fixture.hpp"
#include "windows/CHAMPIONCHAMBERPOPUP.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Each test builds its own mix of champions, opens the chamber popup through CHAMPIONCHAMBER::Show
// and reads slots, labels and messages back from the display objects. The inherited champion()
// puts one out in the yard, while frozen() appends a record straight to the chamber's list; both
// run before window() opens the popup. Clicks go to a slot's bFreeze button, after which the tests
// check shared state: the open flag, the messages and the champions out or frozen. That state is
// reached through statics, so teardown has to clear it between tests.
class ChampionChamberWindowTest : public ChampionWindowTest {
 protected:
  // The base teardown hides the cage window but not the chamber's, so the chamber window goes
  // first, while its yard still stands.
  void TearDown() override {
    CHAMPIONCHAMBER::Hide();
    ChampionWindowTest::TearDown();
  }
  CHAMPIONCHAMBER& chamber() {
    // Reusing a chamber already placed keeps repeated frozen() calls adding to the same list.
    if (CHAMPIONCHAMBER* c = CHAMPIONCHAMBER::yardChamber()) return *c;
    auto& c = dynamic_cast<CHAMPIONCHAMBER&>(
        restore({{"t", CHAMPIONCHAMBER::TYPE}, {"id", ++nextId}, {"X", 300}, {"Y", 0}}));
    GLOBAL::_bChamber() = &c;
    return c;
  }
  // A record of the kind frozen in the chamber.
  void frozen(int type, int level, int foodBonus = 0) {
    auto g = std::make_shared<GuardianRecord>(type, GuardianRecord::k_CHAMPION_STATUS_FROZEN);
    g->l.Set(level);
    g->fb.Set(foodBonus);
    // In a frozen record this is the number of seconds left until hunger, not a point in time.
    g->ft = 1000;
    chamber()._frozen.push_back(g);
  }
  static CHAMPIONCHAMBERPOPUP& window() {
    // The popup is dereferenced even after a failed expectation, so a test needs a champion out or
    // frozen before calling this.
    CHAMPIONCHAMBER::Show();
    EXPECT_NE(CHAMPIONCHAMBER::_popup(), nullptr);
    return *CHAMPIONCHAMBER::_popup();
  }
  static std::string buttonOf(const CHAMPIONCHAMBERPOPUP& w, std::size_t i) {
    return w.slots()[i]->child<Button>("bFreeze")->labelField()->text();
  }
};

TEST_F(ChampionChamberWindowTest, OneOutAndTwoFrozenMakeThreeSlotsAndTheThawWaitsForTheFreeze) {
  cage();
  // Kinds are added as 3, 2, 1, so an ascending result cannot come from the order of insertion.
  frozen(3, 2);
  champion(2, 4, 0, GLOBAL::Timestamp() + 5000);
  frozen(1, 5);
  CHAMPIONCHAMBERPOPUP& w = window();
  ASSERT_EQ(w.slots().size(), 3u);
  EXPECT_EQ(w.slots()[0]->name(), "1") << "ascending kind";
  EXPECT_EQ(w.slots()[1]->name(), "2");
  EXPECT_EQ(w.slots()[2]->name(), "3");
  EXPECT_EQ(buttonOf(w, 0), plain("btn_thawname", Json{{"v1", "Vedar"}}));
  EXPECT_EQ(buttonOf(w, 1), plain("btn_freezename", Json{{"v1", "Rurid"}}));
  EXPECT_EQ(w.slots()[0]->currentLabel(), "frozen");
  EXPECT_EQ(w.slots()[1]->currentLabel(), "thaw");
  EXPECT_EQ(w.selected(), 1) << "the first slot is selected at once";

  // Slot 0 is the frozen Vedar. Rurid is still out, so the thaw is refused and kind 1 stays in the
  // chamber.
  click(w.slots()[0]->child<Button>("bFreeze"));
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), plain("bdg_chamber_freeze"));
  EXPECT_FALSE(CHAMPIONCHAMBER::_open()) << "refused or not, the window closes";
  EXPECT_TRUE(CHAMPIONCHAMBER::HasFrozen(1));
}

TEST_F(ChampionChamberWindowTest, FreezingAHurtOrHungryChampionShowsItsMessageAndCloses) {
  struct Case {
    const char* what;
    double healthShare;
    std::int64_t left;
    const char* message;
  };
  // Each case breaks one condition: half health with 5000 seconds until hunger, then full health
  // with the feed time 10 seconds in the past.
  for (const Case& c : {Case{"hurt", 0.5, 5000, "bdg_chamber_injured"}, Case{"hungry", 1, -10, "bdg_chamber_hungry"}}) {
    SCOPED_TRACE(c.what);
    cage();
    chamber();
    ChampionBase& g = champion(1, 2, 0, GLOBAL::Timestamp() + c.left);
    g.setHealth(g.maxHealth() * c.healthShare);
    CHAMPIONCHAMBERPOPUP& w = window();
    ASSERT_EQ(w.slots().size(), 1u);
    click(w.slots()[0]->child<Button>("bFreeze"));
    EXPECT_EQ(messages().back(), plain(c.message));
    EXPECT_FALSE(CHAMPIONCHAMBER::_open());
    EXPECT_FALSE(CHAMPIONCHAMBER::HasFrozen(1));
    // Both cases use kind 1, so the champion and its yard record must go before the next pass,
    // which again expects a single slot.
    CREATURES::removeAllGuardians();
    BASE::_guardianData().clear();
  }
}

TEST_F(ChampionChamberWindowTest, PointingAtASlotShowsItsStatsWithTheFoodBonus) {
  cage();
  frozen(3, 6, 2);
  frozen(1, 1);
  CHAMPIONCHAMBERPOPUP& w = window();
  EXPECT_EQ(w.selected(), 1);
  // Opening selected kind 1, so the numbers below can come only from this call.
  w.SelectGuard(3);
  // Dudad at level 6 with the second food-bonus entries.
  EXPECT_EQ(w.child<TextField>("tDamage")->text(), "126");
  EXPECT_EQ(w.child<TextField>("tHealth")->text(), "42200");
  EXPECT_EQ(w.child<TextField>("tSpeed")->text(), "2.5");
  EXPECT_EQ(w.child<TextField>("tBuff")->text(), "66%");
  // The bar is 100 wide at 250000 health, so 42200 gives a target of 16.88.
  EXPECT_DOUBLE_EQ(w.barTarget("bHealth"), 100.0 / 250000 * 42200);
  EXPECT_EQ(w.child<TextField>("tEvoStage")->text(), "Dudad " + plain("chamber_level", Json{{"v1", 6}}));
}

TEST_F(ChampionChamberWindowTest, WithNothingOutOrFrozenTheRefusalShowsInsteadOfTheWindow) {
  cage();
  chamber();
  // Show() is called directly because window() would dereference the popup, which stays null here.
  CHAMPIONCHAMBER::Show();
  EXPECT_FALSE(CHAMPIONCHAMBER::_open());
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), plain("msg_chamber_nochamp"));
  EXPECT_EQ(CHAMPIONCHAMBER::_popup(), nullptr);
}

TEST_F(ChampionChamberWindowTest, AFrozenChampionAloneCanBeThawed) {
  cage();
  frozen(2, 3);
  CHAMPIONCHAMBERPOPUP& w = window();
  ASSERT_EQ(w.slots().size(), 1u);
  // The button is the one that was refused in the first test; with nobody out, the thaw goes
  // through at once.
  click(w.slots()[0]->child<Button>("bFreeze"));
  EXPECT_FALSE(CHAMPIONCHAMBER::_open());
  EXPECT_FALSE(CHAMPIONCHAMBER::HasFrozen(2));
  ASSERT_NE(CREATURES::_guardian(), nullptr);
  EXPECT_EQ(CREATURES::_guardian()->_type, 2);
}

}  // namespace
}  // namespace qf::test
