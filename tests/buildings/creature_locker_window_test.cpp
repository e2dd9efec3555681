// The creature locker window: the instant price, the page buttons at the ends, the list's
// rows and the buttons of each state, the instant unlock beside a running one and its
// purchase, the pending purchase that blocks it, and the page it reopens on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "hatchery_fixture.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/json.hpp"
#include "platform/display/presenters.hpp"
#include "platform/display/stage.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "support/support.hpp"
#include "ui/Button.hpp"
#include "windows/CREATURELOCKERPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Opens the window on a level-2 locker with 1000 credits and a record in which only C1 is
// unlocked. The tests press the window's buttons by calling its methods and read the results from
// the locker's static state.
class CreatureLockerWindowTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    useEnglish();
    KEYS::_setup() = true;
    BFOUNDATION& building = restore({{"t", 8}, {"id", 3}, {"X", 200}, {"Y", -200}, {"l", 2}});
    GLOBAL::_bLocker() = &building;
    locker = &building;
    // Loading an empty record unlocks the realm's first kind, so C1 is owned in these tests and C2
    // is the first one still locked.
    CREATURELOCKER::Data(Json::object());
    BASE::_credits().Set(1000);
  }
  void TearDown() override {
    CREATURELOCKER::Hide();
    HatcheryTest::TearDown();
  }
  // Hiding first makes Show build a new window from the current record and page. A reference from
  // an earlier call must not be used after this.
  CREATURELOCKERPOPUP& open() {
    CREATURELOCKER::Hide();
    CREATURELOCKER::Show();
    return *CREATURELOCKER::_mc();
  }
  // Writes both the entry and the name of the running unlock, the state a started unlock leaves,
  // without the charge and the checks of a real start. The entry counts as running with t at 1.
  static void unlocking(const std::string& id, std::int64_t started, std::int64_t ends) {
    CREATURELOCKER::_lockerData()[id] = Json{{"t", 1}, {"s", started}, {"e", ends}};
    CREATURELOCKER::_unlocking() = id;
  }
  static std::shared_ptr<Button> button(CREATURELOCKERPOPUP& w, const char* path) { return w.art()->path<Button>(path); }
  BFOUNDATION* locker = nullptr;
};

TEST_F(CreatureLockerWindowTest, TheInstantPriceIsTheTimePricePlusTheResourcePrice) {
  // Changes the working table, not the master, and has to come before the window is opened and
  // asked for its price.
  CREATURELOCKER::_mainCreatures().find("C3")->time = 300;
  struct Case {
    const char* id;
    std::int64_t price;
  } cases[] = {
      {"C2", 20 + 23},  // 8000 putty and an hour
      {"C3", 30},       // five minutes cost nothing: 16000 putty alone
  };
  CREATURELOCKERPOPUP& w = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    w.ShowB(c.id);
    EXPECT_EQ(w.instantUnlockCost(), c.price);
    EXPECT_TRUE(button(w, "bInstant")->visible());
    EXPECT_EQ(button(w, "mcButtons.bStart")->label(), english("btn_startunlocking"));
  }
  w.ShowB("");
  EXPECT_EQ(w.creatureID(), "C1") << "no code stands for the realm's first kind";
  // C1 is already unlocked, so there is nothing to buy or to start.
  EXPECT_FALSE(button(w, "bInstant")->visible());
  EXPECT_FALSE(button(w, "mcButtons.bStart")->Enabled());
  EXPECT_EQ(button(w, "mcButtons.bStart")->label(), english("mon_unlocked"));
}

TEST_F(CreatureLockerWindowTest, ThePageButtonsStopAtTheFirstAndLastPage) {
  CREATURELOCKERPOPUP& w = open();
  ASSERT_EQ(CREATURELOCKER::_page(), 1);
  EXPECT_FALSE(button(w, "bPrevious")->Enabled());
  w.PagePrevious();
  EXPECT_EQ(CREATURELOCKER::_page(), 1);
  // Three steps lead from page 1 to page 4, and the last two must change nothing. With four rows
  // to a page, the 15 kinds that are not blocked fill three pages and leave three for the fourth.
  for (int i = 0; i < 5; ++i) w.PageNext();
  EXPECT_EQ(CREATURELOCKER::_page(), 4);
  EXPECT_FALSE(button(w, "bNext")->Enabled());
  EXPECT_TRUE(button(w, "bPrevious")->Enabled());
  // Page 4 by order: C14, C13, C12; the kind shown stays.
  ASSERT_EQ(w.rows().size(), 3u);
  EXPECT_EQ(w.rows()[0]->name(), "C14");
  EXPECT_EQ(w.rows()[2]->name(), "C12");
  EXPECT_DOUBLE_EQ(w.rows()[2]->y(), 80);
  EXPECT_EQ(w.creatureID(), "C1");
}

TEST_F(CreatureLockerWindowTest, TheListShowsEachKindsStateAndTheRunningUnlocksBar) {
  const std::int64_t now = GLOBAL::Timestamp();
  // 900 of 3600 seconds have passed, which gives the bar its scale of 0.25 further down.
  unlocking("C3", now - 900, now + 2700);
  CREATURELOCKER::_lockerData()["C4"] = Json{{"t", 1}, {"s", now}, {"e", now}};  // ends as it starts
  CREATURELOCKERPOPUP& w = open();
  ASSERT_EQ(w.rows().size(), 4u);
  // The rows follow the sorted list, so on page 1 the indexes 0 to 3 are C1 to C4: unlocked,
  // locked, unlocking, and the entry without a length.
  const auto bar = [&](int i) { return w.rows()[static_cast<std::size_t>(i)]->child<DisplayObject>("mcBar"); };
  const auto tick = [&](int i) { return w.rows()[static_cast<std::size_t>(i)]->child<DisplayObject>("mcTick"); };
  EXPECT_TRUE(tick(0)->visible());
  EXPECT_FALSE(bar(0)->visible());
  EXPECT_DOUBLE_EQ(bar(1)->scaleX(), 0);
  EXPECT_NE(w.rows()[1]->child<TextField>("tLabel")->text().find(english("mon_locked")), std::string::npos);
  // The second frame marks a row whose unlock is running.
  EXPECT_EQ(w.rows()[2]->currentFrame(), 2);
  EXPECT_DOUBLE_EQ(bar(2)->scaleX(), 0.25);
  EXPECT_FALSE(tick(2)->visible());
  EXPECT_DOUBLE_EQ(bar(3)->scaleX(), 1) << "no division by zero";
  EXPECT_EQ(w.creatureID(), "C3") << "a running unlock is shown first";
  EXPECT_EQ(w.art()->path<clips::LibraryClip>("mcButtons")->currentFrame(), 2);
  EXPECT_EQ(w.art()->child<TextField>("tCosts")->text(), english("mon_infounlocking"));
}

TEST_F(CreatureLockerWindowTest, ARunningUnlocksTimeLeftReadsInWords) {
  const std::int64_t now = GLOBAL::Timestamp();
  // 2700 seconds are left, which is 45 minutes.
  unlocking("C3", now - 900, now + 2700);
  CREATURELOCKERPOPUP& w = open();
  ASSERT_EQ(w.rows().size(), 4u);
  const std::string label = w.rows()[2]->child<TextField>("tLabel")->text();
  EXPECT_NE(label.find("45" + english("global_minutes")), std::string::npos) << label;
  // This holds only while the language's long word for minutes does not begin with the short one;
  // otherwise the search would find the short form inside the long.
  EXPECT_EQ(label.find("45" + english("global_minutes_short")), std::string::npos) << label;
}

TEST_F(CreatureLockerWindowTest, DuringAnUnlockALockedKindUnlocksInstantlyAndTheSaveCarriesItsPrice) {
  const std::int64_t now = GLOBAL::Timestamp();
  unlocking("C3", now, now + 7200);
  CREATURELOCKERPOPUP& w = open();
  w.ShowB("C2");
  ASSERT_TRUE(button(w, "bInstant")->visible()) << "offered while another kind unlocks";
  // The kind, the price and the credits would all allow the unlock here, so the purchase still
  // waiting to be saved is the only thing in its way.
  BASE::_pendingPurchase() = PendingPurchase{"X", 1, 0, "test"};
  w.InstantUnlock();
  EXPECT_FALSE(CREATURELOCKER::isUnlocked("C2")) << "a pending purchase blocks it";
  BASE::_pendingPurchase().reset();
  w.InstantUnlock();
  EXPECT_TRUE(CREATURELOCKER::isUnlocked("C2"));
  EXPECT_EQ(player->m_upgrades.at("C2").level, 1);
  // The running unlock keeps its start and end; the instant one touches only the entry of its own
  // kind.
  EXPECT_EQ(CREATURELOCKER::_lockerData()["C3"], (Json{{"t", 1}, {"s", now}, {"e", now + 7200}}));
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "IUN");
  EXPECT_EQ(purchase()->quantity, 43);
  EXPECT_EQ(purchase()->source, "creaturelocker");
  // The putty is already part of the 43 paid, so taking it from the stock as well would charge the
  // player twice.
  EXPECT_EQ(BASE::_resources().get(3), 0) << "no putty is charged";
  CREATURELOCKER::Tick();
  EXPECT_EQ(CREATURELOCKER::_unlocking(), "C3") << "the next tick finds the running unlock again";
}

TEST_F(CreatureLockerWindowTest, TooLittleRadudOrTooLowALockerUnlocksNothing) {
  CREATURELOCKERPOPUP& w = open();
  w.ShowB("C2");
  // One less than the price of 43, the closest amount that must still be refused.
  BASE::_credits().Set(42);
  w.InstantUnlock();
  EXPECT_FALSE(CREATURELOCKER::isUnlocked("C2"));
  // Now there are credits in plenty, so that only the locker's level can be what refuses C9.
  BASE::_credits().Set(100000);
  w.ShowB("C9");  // needs a level-3 locker
  w.InstantUnlock();
  EXPECT_FALSE(CREATURELOCKER::isUnlocked("C9"));
  EXPECT_FALSE(messages().empty());
  EXPECT_FALSE(purchase());
}

TEST_F(CreatureLockerWindowTest, ReopeningShowsThePageOfTheKindShownLast) {
  CREATURELOCKERPOPUP& w = open();
  w.PageNext();
  w.PageNext();
  // C6 is the sixth kind, and four to a page puts it on page 2. The list has moved on to page 4 by
  // the time the window is opened again, so the page must come from the kind and not from the
  // list.
  w.ShowB("C6");  // a page-2 kind, shown while page 3 is listed
  w.PageNext();
  CREATURELOCKERPOPUP& again = open();
  EXPECT_EQ(CREATURELOCKER::_page(), 2);
  EXPECT_EQ(again.creatureID(), "C6");
}

TEST_F(CreatureLockerWindowTest, TheFeedPictureFollowsTheRealmUnlessTheKindNamesItsOwn) {
  CREATURELOCKER::_mainCreatures().find("C2")->stream[2] = "";
  EXPECT_EQ(CREATURELOCKERPOPUP::feedPicture("C2"), "quests/monster2.v2.png");
  EXPECT_EQ(CREATURELOCKERPOPUP::feedPicture("C14"), "quests/monster14.v3.png");
}

TEST_F(CreatureLockerWindowTest, TheWindowDrawnHeadlessWithTheGameTexts) {
  test::useEnglish();
  // The resource names are set as text keys, and the window has to turn them into words. They must
  // be in place before it is opened.
  GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#", "#r_radud#", "#r_time#"};
  const std::int64_t now = GLOBAL::Timestamp();
  unlocking("C2", now - 600, now + 3000);
  auto stage = std::make_shared<Stage>();
  stage->setColor(0xFF6B8E4E);
  stage->addChild(GLOBAL::_layerWindows());
  CREATURELOCKERPOPUP& w = open();
  w.ShowB("C3");
  w.setPosition(stage->stageWidth() / 2.0, stage->stageHeight() / 2.0);
  // Place and scale are set by hand, so the picture does not depend on where and how large Show
  // leaves the window.
  w.setScaleX(1);
  w.setScaleY(1);
  FakeClock clock(1000);
  HeadlessPresenter presenter(*stage, clock);
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/creature-locker-window.png");
  for (const char* path : {"title_txt", "prod_label_txt", "tCosts", "tDescription", "goo_txt", "tStorage", "tResource"}) {
    const std::string shown = w.art()->path<TextField>(path)->text();
    EXPECT_FALSE(shown.empty()) << path;
    EXPECT_EQ(shown.find('#'), std::string::npos) << path << ": " << shown;
    // A # or an underscore in a shown text is the mark of a key that was not translated, such as
    // "#r_putty#" or "mon_locked".
    EXPECT_EQ(shown.find('_'), std::string::npos) << path << ": " << shown;
  }
}

}  // namespace
}  // namespace qf::test
