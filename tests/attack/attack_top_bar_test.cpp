// The top bar in an attack: the flinger's capacity and gauge (war power, level 0, an
// over-full bucket, the third-generation map's used/capacity with free champions), the
// countdown's colours and message, the loot rows, the headings without a flinger or monsters,
// the layout on resize and the scouting form.
#include <string>

#include "support/alliances.hpp"
#include "alliances/POWERUPS.hpp"
#include "catalogue/catalogue.hpp"
#include "maproom_ashdeep/DescentDebuffPopup.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "attack_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "support/drawn_colour.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/CREATUREBUTTON.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"

namespace qf::test {
namespace {

// These tests set the static state of GLOBAL, ATTACK and the map managers by hand, build a real
// top bar over it and read back the text, scale and visibility of its clips. The flinger level,
// map version, mode and available creatures go in before top(), because a new bar already has its
// heading and rows. Later changes to the bucket, loot or countdown reach the clips through
// Update(), so a test calls it before reading again.
class AttackTopBar : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    showYard();
    // Level 2 is what the tests' tableCapacity(2) figures rest on; a test for another level
    // overwrites it.
    GLOBAL::_attackersFlinger() = 2;
  }
  void TearDown() override {
    // The version lives in a singleton that outlasts the test, so the tests that set 3 would
    // otherwise pass it on to the next one.
    MapRoomManager::instance().setMapRoomVersion(1);
    AttackTest::TearDown();
  }
  std::shared_ptr<UI_TOP> top() {
    // UI2's slot and the returned pointer share one bar. A second call replaces the slot, but the
    // earlier bar stays on the stage until it is removed.
    auto t = UI2::_top() = UI_TOP::Create();
    GLOBAL::stage()->addChild(t);
    return t;
  }
  static std::string figure(const UI_TOP& t) {
    return t._creatureButtonsMC->path<TextField>("_mc._txtContainer.tA")->text();
  }
  static std::string heading(const UI_TOP& t) {
    return t._creatureButtonsMC->path<TextField>("_mc._txtContainer.flinger_txt")->text();
  }
  // The horizontal scale is the share itself: 0 is empty, and an over-full bucket goes past 1.
  static double gauge(const UI_TOP& t) {
    return t._creatureButtonsMC->path<DisplayObject>("_mc._txtContainer.mcBar")->scaleX();
  }
  static std::string text(const UI_TOP& t, const char* name) { return t.mc()->child<TextField>(name)->text(); }
  // The main yard's flinger capacity at a level, as the catalogue has it.
  static std::int64_t tableCapacity(int level) {
    // Levels count from 1 and the list from 0. Level 0 would wrap to a huge index, so callers pass
    // 1 or more and write the level 0 capacity as a plain 0.
    const auto* flinger = catalogue::recordForType(&GLOBAL::catalogue().table(catalogue::Table::Main), 5);
    return static_cast<std::int64_t>(flinger->capacity->at(static_cast<std::size_t>(level - 1)));
  }
};

TEST_F(AttackTopBar, TheCapacityFollowsTheFlingerLevelAndTheWarPower) {
  struct Case {
    int level;
    bool war;
    std::int64_t capacity;
  };
  const std::int64_t two = tableCapacity(2);
  // War power adds a quarter, multiplied before dividing so that only the final fraction is lost:
  // 502 would give 2510 / 4 = 627.
  for (const Case& c : {Case{2, false, two}, Case{2, true, two * 5 / 4}, Case{0, false, 0}}) {
    SCOPED_TRACE(c.level);
    GLOBAL::_attackersFlinger() = c.level;
    // Cleared in each round, so that the power held in the war case does not leak into the next
    // one.
    POWERUPS::Clear();
    if (c.war) test::holdPower(POWERUPS::state().attpowerups, "ap_declarewar");
    EXPECT_EQ(UI_TOP::flingerCapacity(), c.capacity);
  }
  GLOBAL::_attackersFlinger() = 999;  // past the list: its last entry
  const auto* flinger = catalogue::recordForType(&GLOBAL::catalogue().table(catalogue::Table::Main), 5);
  EXPECT_EQ(UI_TOP::flingerCapacity(), static_cast<std::int64_t>(flinger->capacity->back()));
}

TEST_F(AttackTopBar, TheGaugeShowsTheShareUsedAndAnOverFullBucketReadsAHundred) {
  creatures("C1", 50);
  auto t = top();
  EXPECT_EQ(figure(*t), "0%");
  const auto space = static_cast<std::int64_t>(CREATURES::GetProperty("C1", "bucket"));
  ASSERT_GT(space, 0);
  const std::int64_t capacity = tableCapacity(2);
  // Whole creatures filling at most half the capacity. With capacity 400 and space 75 that is 200
  // / 75 = 2 creatures, 150 used, a share of 0.375, and the figure is cut, not rounded, to 37%.
  ATTACK::_flingerBucket()["C1"].Set(capacity / 2 / space);
  t->Update();
  const double share = static_cast<double>(capacity / 2 / space * space) / static_cast<double>(capacity);
  EXPECT_DOUBLE_EQ(gauge(*t), share);
  EXPECT_EQ(figure(*t), std::to_string(static_cast<int>(share * 100)) + "%");
  ATTACK::_flingerBucket()["C1"].Set(3 * capacity / space);
  t->Update();
  EXPECT_EQ(figure(*t), "100%");
  EXPECT_GT(gauge(*t), 1);
  // Level 0: no capacity, an empty gauge.
  GLOBAL::_attackersFlinger() = 0;
  // The bucket is still over-full here, so the empty gauge has to come from the zero capacity,
  // which must not end up as a divisor.
  t->Update();
  EXPECT_DOUBLE_EQ(gauge(*t), 0);
}

TEST_F(AttackTopBar, OnTheThirdGenerationMapFlungSpaceCountsAndChampionsAreFree) {
  MapRoomManager::instance().setMapRoomVersion(3);
  creatures("C1", 50);
  champion(2, 1);
  auto t = top();
  const auto space = static_cast<std::int64_t>(CREATURES::GetProperty("C1", "bucket"));
  ATTACK::_flingerBucket()["C1"].Set(3);
  ATTACK::_flingerBucket()["G2"].Set(1);
  ATTACK::_flungSpace().Set(100);
  t->Update();
  // The champion in the bucket adds nothing to the sum, while the space already flung counts
  // beside what is still loaded.
  const std::int64_t used = 100 + 3 * space, capacity = tableCapacity(2);
  EXPECT_EQ(figure(*t), std::to_string(used) + "/" + std::to_string(capacity));
  // This comes to 1.2 times the share used, so a full bucket scales the bar to 1.2. With capacity
  // 400 and 160 used: 1.2 * (1 - 240 / 400) = 0.48.
  EXPECT_DOUBLE_EQ(gauge(*t), 1.2 * (1 - static_cast<double>(capacity - used) / static_cast<double>(capacity)));
}

TEST_F(AttackTopBar, TheCountdownTurnsRedThenCountsTheLastTwoMinutesInWhite) {
  struct Case {
    std::int64_t c;
    std::string shown;
    const char* colour;
    std::string message;
  };
  auto t = top();
  // Both edges are covered: 31 is not yet red and 30 is. From 0 down the time shown is 120 plus
  // the countdown, so -119 leaves one second and -120 is over.
  for (const Case& c : {Case{31, GLOBAL::ToTime(31, true), nullptr, english("attack_ui_flingerlock")},
                        Case{30, GLOBAL::ToTime(30, true), "#FF0000", english("attack_ui_flingerlock")},
                        Case{0, GLOBAL::ToTime(120, true), "#FFFFFF", english("attack_ui_attackends")},
                        Case{-119, GLOBAL::ToTime(1, true), "#FFFFFF", english("attack_ui_attackends")},
                        Case{-120, english("attack_ui_over"), "#FFFFFF", ""}}) {
    SCOPED_TRACE(c.c);
    ATTACK::_countdown() = c.c;
    t->Update();
    EXPECT_EQ(text(*t, "tTime"), c.shown);
    // The colour is in the field's markup, which the plain text does not carry.
    const std::string html = t->mc()->child<TextField>("tTime")->htmlText();
    if (c.colour)
      EXPECT_NE(html.find(c.colour), std::string::npos) << html;
    else
      EXPECT_EQ(html.find("#FF0000"), std::string::npos) << html;
    EXPECT_EQ(text(*t, "tMessage"), c.message);
  }
  // In the Ashdeep realm the lock message is the attack's.
  GLOBAL::_loadmode() = "iattack";
  // The loop left the countdown at -120, where the message is empty; a positive value brings the
  // lock message back.
  ATTACK::_countdown() = 100;
  t->Update();
  EXPECT_EQ(text(*t, "tMessage"), english("attack_ui_attacklock"));
}

TEST_F(AttackTopBar, TheLootRowsShowWhatWasGathered) {
  auto t = top();
  ATTACK::_loot()["r1"].Set(1500);
  ATTACK::_loot()["r4"].Set(7);
  t->Update();
  EXPECT_EQ(t->mc()->path<TextField>("mcR1.tR")->text(), "1,500");
  // Nothing was set for r2, and its row reads 0 rather than blank.
  EXPECT_EQ(t->mc()->path<TextField>("mcR2.tR")->text(), "0");
  EXPECT_EQ(t->mc()->path<TextField>("mcR4.tR")->text(), "7");
  EXPECT_FALSE(t->mc()->path<DisplayObject>("mcR1.mcBar")->visible());
}

// The loot rows' icons as drawn: the surface's resources in a surface attack, the realm's in an
// attack on a realm yard (the descent's included), in the top bar's colours of the same rows.
TEST_F(AttackTopBar, TheLootRowsIconsAreDrawnInTheAttackedRealmsColours) {
  struct Case {
    const char* load;
    std::uint32_t yard;
    std::uint32_t colours[4];
  };
  const Case cases[] = {{"attack", EnumYardType::MAIN_YARD, {0x8A5A2B, 0x9C9A92, 0xC9A35A, 0x5BA04A}},
                        {"iwmattack", EnumYardType::ASHDEEP_YARD, {0xD8D0B8, 0x3B3B3B, 0xD9C531, 0xC0392B}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.load);
    BASE::yardType() = c.yard;
    GLOBAL::_loadmode() = c.load;
    // The mode is the load name without a leading "i": "iwmattack" becomes "wmattack", and
    // "attack" stays whole.
    GLOBAL::setMode(c.load[0] == 'i' ? c.load + 1 : c.load);
    auto t = top();
    t->Update();
    GLOBAL::stage()->invalidate();
    const BitmapData& drawn = GLOBAL::stage()->render();
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(n);
      const Rect box = t->mc()->path<DisplayObject>("mcR" + std::to_string(n) + ".mcIcon")->getBounds(GLOBAL::stage().get());
      // An icon without art would have next to no bounds, and the colour count below would then
      // mean nothing.
      ASSERT_GT(box.width, 10);
      const std::uint32_t most = test::mostDrawnColour(drawn, box);
      EXPECT_TRUE(test::nearColour(most, c.colours[n - 1]))
          << std::hex << "drawn " << most << ", the resource's colour " << c.colours[n - 1];
    }
    // Taken off so that this round's bar is not drawn together with the next one.
    GLOBAL::stage()->removeChild(t);
  }
}

TEST_F(AttackTopBar, WithoutAFlingerOrMonstersTheHeadingSaysSo) {
  GLOBAL::_attackersFlinger() = 0;
  creatures("C1", 5);
  auto none = top();
  EXPECT_EQ(heading(*none), english("no_flinger"));
  EXPECT_EQ(figure(*none), "");
  EXPECT_TRUE(none->_creatureButtons.empty());
  // The flinger comes back first, since without one the heading would speak of that and not of the
  // monsters.
  GLOBAL::_attackersFlinger() = 2;
  ATTACK::_curCreaturesAvailable() = value::Json::object();
  auto empty = top();
  EXPECT_EQ(heading(*empty), english("no_monsters"));
  EXPECT_FALSE(empty->_creatureButtonsMC->path<DisplayObject>("_mc._bottomBar")->visible());
}

TEST_F(AttackTopBar, ResizingKeepsTheRowsAtTheirSlotsAndTheWindowFollowsTheScreen) {
  for (const char* id : {"C1", "C2", "C3", "C4", "C5"}) creatures(id, 2);
  auto t = top();
  ASSERT_EQ(t->_creatureButtons.size(), 5u);
  // The window is the screen's height less 476: 194 at a height of 670, and 274 after the resize
  // to 750.
  EXPECT_DOUBLE_EQ(t->m_mask->height(), 670 - 476);
  EXPECT_TRUE(t->m_scrollBar->visible()) << "five rows of 53 outgrow 194";
  // The row is pushed out of its slot first; otherwise the check below would pass even if resize
  // moved nothing.
  t->_creatureButtons[3]->setY(0);
  GLOBAL::_SCREEN() = Rect{0, 0, 760, 750};
  t->resize(GLOBAL::_SCREEN());
  EXPECT_DOUBLE_EQ(t->_creatureButtons[3]->y(), UI_TOP::kRowY + 3 * UI_TOP::kRowStep);
  EXPECT_DOUBLE_EQ(t->m_mask->height(), 750 - 476);
}

TEST_F(AttackTopBar, ScoutingOnTheThirdGenerationMapShowsTheRowsWithoutGaugeOrLoot) {
  MapRoomManager::instance().setMapRoomVersion(3);
  GLOBAL::setMode("view");
  GLOBAL::_loadmode() = "view";
  creatures("C1", 2);
  auto t = top();
  EXPECT_EQ(heading(*t), english("attack_flingerbar"));
  EXPECT_FALSE(t->_creatureButtonsMC->path<DisplayObject>("_mc._txtContainer.mcBar")->visible());
  EXPECT_FALSE(t->mc()->child<DisplayObject>("mcR1")->visible());
  ASSERT_EQ(t->_creatureButtons.size(), 1u);
  // The creature keeps its row, but with no plus button there is nothing to load it with.
  EXPECT_FALSE(std::dynamic_pointer_cast<CREATUREBUTTON>(t->_creatureButtons[0])->plus()->visible());
  ATTACK::_countdown() = 50;
  t->Update();
  EXPECT_EQ(text(*t, "tTime"), GLOBAL::ToTime(50, true));
}

TEST_F(AttackTopBar, TheDescentWarningShowsOnTheRealmsYardsAtLevelsSevenToThirteen) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  GLOBAL::_loadmode() = "iattack";
  struct Case {
    int level;
    bool shown;
  };
  // The range includes both ends, so each end is paired with the level just outside it.
  for (const Case& c : {Case{6, false}, Case{7, true}, Case{13, true}, Case{14, false}}) {
    SCOPED_TRACE(c.level);
    MAPROOM_DESCENT::_descentLvl() = c.level;
    auto t = top();
    t->Setup();
    // This stops the test on a mismatch, because the lines below read through the pointer.
    ASSERT_EQ(t->_descentDebuff != nullptr, c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(t->_descentDebuff->parent(), t.get());
    EXPECT_DOUBLE_EQ(t->_descentDebuff->x(), GLOBAL::_SCREEN().width - DescentDebuffPopup::kFromRight);
    t->DescentDebuffHide();
    EXPECT_FALSE(t->_descentDebuff);
  }
  // Past the descent no warning, whatever the level.
  MAPROOM_DESCENT::_descentLvl() = 9;
  // Level 9 lies inside the warned range, so it is this call that has to keep the warning away.
  MAPROOM_DESCENT::SetDescentLevel(14, false);
  auto t = top();
  t->Setup();
  EXPECT_FALSE(t->_descentDebuff);
}

}  // namespace
}  // namespace qf::test
