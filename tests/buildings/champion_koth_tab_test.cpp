// The cage window's king-of-the-hill tab: the quota marks, their ticks and the automatic
// bubble, the round's bars, the Vodudaz's level line and stats with their next-level
// markers, the player without a Vodudaz, and the window's own one-second timer.
#include <gtest/gtest.h>

#include <string>

#include "champion_window_fixture.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// These tests set the KOTHHandler singleton's wins, loot and round times, then open the cage
// window on its king-of-the-hill tab and read back what it drew. SetUp gives every test the same
// two quotas and a round that is three quarters over; each test then changes the values it needs
// before calling tab(). Tests that need the yard's own champion call vodudaz() first, which adds
// the record and spawns it from the cage. Bars are checked by their target value, and marks and
// bubbles by visibility and position.
class ChampionKothTabTest : public ChampionWindowTest {
 protected:
  void SetUp() override {
    ChampionWindowTest::SetUp();
    CHAMPIONCAGEPOPUP::_kothEnabled() = true;
    KOTHHandler& koth = KOTHHandler::instance();
    // Thresholds run from the highest down, so the second quota comes first and the first quota
    // after it.
    koth.lootThresholds = {kQuota2, kQuota1, 0};
    koth.timePerRound = kRound;
    // A quarter of the round remains, 151200 of 604800 seconds, so the time bar should stand at
    // three quarters.
    koth.timeToReset = kRound / 4;
    cage();
  }
  static constexpr double kQuota1 = 100000, kQuota2 = 400000, kRound = 604800;

  // Vodudaz out in the yard, with its record among the player's.
  ChampionBase& vodudaz(int level, int powerLevel = 1) {
    // The record goes into the yard's and the player's lists before the spawn, so both know of the
    // champion when the tab is opened.
    record(5, level);
    cage().SpawnGuardian(level, 0, 0, 5, CHAMPIONCAGE::kFullHealth, "", 0, powerLevel);
    ChampionBase* v = CREATURES::_vodudaz();
    EXPECT_NE(v, nullptr);
    return *v;
  }
  static CHAMPIONCAGEPOPUP& tab() {
    CHAMPIONCAGE::ShowVodudazTab();
    EXPECT_NE(CHAMPIONCAGE::_popup(), nullptr);
    return *CHAMPIONCAGE::_popup();
  }
  static DisplayObjectPtr mark(const CHAMPIONCAGEPOPUP& w, int n) {
    return w.child<DisplayObject>("p3_mcLootMark" + std::to_string(n));
  }
  static bool ticked(const CHAMPIONCAGEPOPUP& w, int n) {
    // The tick is a child of the mark, so this reads its own visible flag and says nothing about
    // whether the mark itself is shown.
    return w.path<DisplayObject>("p3_mcLootMark" + std::to_string(n) + ".check")->visible();
  }
};

TEST_F(ChampionKothTabTest, FiveWinsHideTheFirstMarkAndBubbleTheSecond) {
  KOTHHandler::instance().wins = 5;
  // The loot is below the first quota of 100000, so it is the wins, not the loot, that hide the
  // first mark.
  KOTHHandler::instance().totalLoot = 50000;
  CHAMPIONCAGEPOPUP& w = tab();
  EXPECT_FALSE(mark(w, 1)->visible());
  EXPECT_TRUE(mark(w, 2)->visible());
  EXPECT_TRUE(w.bubbleShown(2));
  EXPECT_FALSE(w.bubbleShown(1));
}

TEST_F(ChampionKothTabTest, LootAboveTheSecondQuotaTicksBothMarksAndAddsNoBubble) {
  KOTHHandler::instance().totalLoot = 450000;
  CHAMPIONCAGEPOPUP& w = tab();
  EXPECT_TRUE(ticked(w, 1));
  EXPECT_TRUE(ticked(w, 2));
  EXPECT_FALSE(w.bubbleShown(1));
  EXPECT_FALSE(w.bubbleShown(2));
  // 450000 loot against a 400000 quota gives 450 on a bar 400 long.
  EXPECT_DOUBLE_EQ(w.barTarget("p3_bLootLeft"), 400.0 / kQuota2 * 450000) << "not cut at the bar's end";
  // Three quarters of the round have passed, which gives 300 of 400.
  EXPECT_DOUBLE_EQ(w.barTarget("p3_bTimeleft"), 400.0 / kRound * (kRound * 3 / 4));
}

TEST_F(ChampionKothTabTest, TheMarksStandAtTheirQuotasAlongTheLootBar) {
  KOTHHandler::instance().totalLoot = 150000;
  CHAMPIONCAGEPOPUP& w = tab();
  const auto bar = w.child<DisplayObject>("p3_bLootLeft");
  // The first quota is a quarter of the second, so its mark is centred 100 along the bar. The
  // second mark is aligned by its right edge instead, so that it ends with the bar at 400.
  EXPECT_DOUBLE_EQ(mark(w, 1)->x(), bar->x() + 400 * kQuota1 / kQuota2 - mark(w, 1)->width() / 2);
  EXPECT_DOUBLE_EQ(mark(w, 2)->x(), bar->x() + 400 - mark(w, 2)->width());
  EXPECT_TRUE(ticked(w, 1));
  EXPECT_FALSE(ticked(w, 2));
  EXPECT_TRUE(w.bubbleShown(2)) << "the first quota met, the second not";
}

TEST_F(ChampionKothTabTest, WithoutQuotasTheLootBarStaysEmptyAndBothMarksAreHidden) {
  // With no top quota there is nothing to scale the loot by, and the target must be 0 even though
  // loot is present.
  KOTHHandler::instance().lootThresholds.clear();
  KOTHHandler::instance().totalLoot = 1000;
  CHAMPIONCAGEPOPUP& w = tab();
  EXPECT_EQ(w.barTarget("p3_bLootLeft"), 0);
  EXPECT_FALSE(mark(w, 1)->visible());
  EXPECT_FALSE(mark(w, 2)->visible());
}

TEST_F(ChampionKothTabTest, BelowTheTopLevelTheStatBarsPreviewTheNextLevel) {
  vodudaz(2);
  CHAMPIONCAGEPOPUP& w = tab();
  auto marker = w.path<clips::LibraryClip>("p3_bHealth.mcBuff1");
  // Level 2 has 52000 health and the marker reaches for level 3's 54000: 21.6 on the bar plus 2,
  // so 23.6.
  EXPECT_DOUBLE_EQ(marker->width(), 100.0 / 250000 * 54000 + 2);
  EXPECT_EQ(marker->currentFrame(), 2);
  EXPECT_EQ(w.path<DisplayObject>("p3_bHealth.mcBuff2")->width(), 0);
  EXPECT_EQ(w.text("p3_tHealth")->text(), "52000");
  EXPECT_EQ(w.text("p3_tBuff")->text(), "22%");
  CHAMPIONCAGE::Hide();
  // The champion and both record lists are cleared, since vodudaz() adds to all of them and a
  // leftover level-2 record could be taken for the new one.
  CREATURES::removeAllGuardians();
  GLOBAL::_playerGuardianData().clear();
  BASE::_guardianData().clear();

  // Level 5 is the top, so there is no next level to preview and every marker shrinks to zero
  // width.
  vodudaz(5);
  CHAMPIONCAGEPOPUP& top = tab();
  for (const char* bar : {"p3_bDamage", "p3_bHealth", "p3_bSpeed", "p3_bBuff"})
    EXPECT_EQ(top.path<DisplayObject>(std::string(bar) + ".mcBuff1")->width(), 0) << bar;
}

TEST_F(ChampionKothTabTest, TheStreakFollowsTheLevelFromTwoWins) {
  vodudaz(3);
  struct Case {
    int wins;
    bool streak;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.wins);
    // The wins are set before the window is opened and the window is closed after each case, so
    // each level line is built from the new count.
    KOTHHandler::instance().wins = c.wins;
    CHAMPIONCAGEPOPUP& w = tab();
    std::string expected = plain("mon_vodudaz_level", Json{{"v1", 3}});
    if (c.streak) expected += " " + plain("mon_vodudaz_streak", Json{{"v1", 2}});
    EXPECT_EQ(w.text("p3_tKothLevel")->text(), expected);
    CHAMPIONCAGE::Hide();
  }
}

TEST_F(ChampionKothTabTest, APlayerWithoutAVodudazSeesOnlyTheInvitation) {
  CHAMPIONCAGEPOPUP& w = tab();
  EXPECT_TRUE(w.text("p3_tDescription2")->visible());
  EXPECT_EQ(w.text("p3_tDescription2")->text(), plain("vodudaz_desc"));
  for (const char* part : {"p3_tDamage", "p3_bHealth", "p3_mcAbility1", "p3_bHeal", "p3_tKothLevel"})
    EXPECT_FALSE(w.child<DisplayObject>(part)->visible()) << part;
}

TEST_F(ChampionKothTabTest, PowerLevelTwoLightsTheLootAbilityAndItsBubble) {
  vodudaz(1, 2);
  CHAMPIONCAGEPOPUP& w = tab();
  EXPECT_EQ(w.child<clips::LibraryClip>("p3_mcAbility1")->currentLabel(), "loot_on");
  // The pointer handlers are called directly; bubble 3 belongs to the ability, while 1 and 2
  // belong to the quota marks.
  w.onKothAbilityOver();
  EXPECT_TRUE(w.bubbleShown(3));
  w.onKothAbilityOut();
  EXPECT_FALSE(w.bubbleShown(3));
  // Leaving the tab takes every bubble away.
  KOTHHandler::instance().totalLoot = 0;
  w.Switch(CHAMPIONCAGEPOPUP::kKothTab);
  EXPECT_TRUE(w.bubbleShown(1));
  w.Switch(CHAMPIONCAGEPOPUP::kChampionTab);
  EXPECT_FALSE(w.bubbleShown(1));
  // The same handler that showed the bubble above must do nothing once the champion tab is in
  // front.
  w.onKothAbilityOver();
  EXPECT_FALSE(w.bubbleShown(3)) << "unwired off the tab";
}

TEST_F(ChampionKothTabTest, TheWindowsOwnTimerRefreshesTheTabAndStopsWithTheWindow) {
  CHAMPIONCAGEPOPUP& w = tab();
  const std::string before = w.text("p3_tTimeleft")->text();
  EXPECT_TRUE(w.timerRunning());
  // The game clock moves by a minute and update() is called by hand, so the test need not wait for
  // a real timer tick.
  GLOBAL::t() += 60;
  w.update();
  EXPECT_NE(w.text("p3_tTimeleft")->text(), before);
  // This shared pointer keeps the window alive past Hide(), so its timer can still be asked about;
  // the reference w alone would not.
  std::shared_ptr<CHAMPIONCAGEPOPUP> held = CHAMPIONCAGE::_popup();
  CHAMPIONCAGE::Hide();
  EXPECT_FALSE(held->timerRunning());
}

}  // namespace
}  // namespace qf::test
