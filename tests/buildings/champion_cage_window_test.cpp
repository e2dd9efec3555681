// The champion cage window on the game clock: the evolution tab's states and prices by level
// and hunger, the hunger that arrives while the tab is open, the daily feed at the top level,
// the heal offers, the feed timer bar, the stats' texts and bars, and the cage's opening and
// closing of its windows.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "champion_window_fixture.hpp"
#include "support/screen_player.hpp"
#include "platform/clips/image_slot.hpp"
#include "ui/POPUPS.hpp"
#include "windows/CHAMPIONNAMEPOPUP.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// The cases place a champion first and open the window second, since the window takes its state
// from the champion. Time then moves through seconds(), which also runs the tick that refreshes an
// open window.
class ChampionCageWindowTest : public ChampionWindowTest {};

// The champion's type, level and feeds already given, with the Radud price expected for them.
struct NotHungryCase {
  int type, level, feeds;
  std::int64_t price;
};

// The instant evolve costs twice the price of the missing feeds: 2 * 3 * 26 = 156, 2 * 15 * 136 =
// 4080 and 2 * 5 * 75 = 750.
TEST_F(ChampionCageWindowTest, BelowTheTopLevelAFedChampionOffersTheInstantEvolveAndRefusesAFeed) {
  // Vedar at level 1 lacks 3 feeds at 26; at level 5 all 15 at 136; Rurid at level 3 lacks 5 at 75.
  for (const NotHungryCase& c : {NotHungryCase{1, 1, 0, 156}, NotHungryCase{1, 5, 0, 4080}, NotHungryCase{2, 3, 4, 750}}) {
    SCOPED_TRACE(c.level);
    champion(c.type, c.level, c.feeds);
    CHAMPIONCAGEPOPUP& w = cageWindow(CHAMPIONCAGEPOPUP::kEvolutionTab);
    EXPECT_EQ(w.radudPrice(), c.price);
    EXPECT_EQ(label(w.radudButton()), plain("btn_useradud", Json{{"v1", c.price}}));
    EXPECT_TRUE(w.radudButton()->Enabled());
    EXPECT_EQ(w.path<TextField>("mcInstant.tDescription")->text(), plain("gcage_instantEvolve"));
    EXPECT_FALSE(w.bEvolve()->Enabled()) << "looks disabled";
    click(w.bEvolve());
    ASSERT_FALSE(messages().empty()) << "a disabled button still answers";
    EXPECT_EQ(messages().back(), plain("gcage_msgNotHungry"));
    EXPECT_TRUE(CHAMPIONCAGE::_open()) << "the refusal keeps the window";
    // The window, the champion and its record are all removed, so that the next case does not open
    // on the champion of this one.
    CHAMPIONCAGE::Hide();
    CREATURES::removeAllGuardians();
    BASE::_guardianData().clear();
  }
}

// Before the feed time the price covers the whole evolution: 5 missing feeds at 44, doubled, make
// 440. Once the champion is hungry, the same button sells a single feed at the plain 44.
TEST_F(ChampionCageWindowTest, TheFeedTimePassingWhileTheTabIsOpenShowsTheHungryStateWithinASecond) {
  const std::int64_t feedTime = GLOBAL::Timestamp() + 5;
  champion(1, 2, 1, feedTime);
  CHAMPIONCAGEPOPUP& w = cageWindow(CHAMPIONCAGEPOPUP::kEvolutionTab);
  EXPECT_EQ(w.radudPrice(), 44 * 2 * 5);
  EXPECT_EQ(w.text("tNextFeedTitle")->text(), plain("gcage_nextFeedIn"));

  // Six seconds go one past the feed time, which was set five seconds ahead.
  seconds(6);
  EXPECT_EQ(w.radudPrice(), 44) << "one Radud feed";
  EXPECT_EQ(w.path<TextField>("mcInstant.tDescription")->text(), plain("gcage_instantFeed"));
  EXPECT_TRUE(w.bEvolve()->Enabled());
  EXPECT_EQ(w.text("tNextFeedTitle")->text(), plain("gcage_hungry"));
  // The time to starving runs from the feed time, so the second that has already passed since then
  // is taken off.
  const double untilStarving = static_cast<double>(feedTime + CHAMPIONCAGE::STARVETIMER - GLOBAL::Timestamp());
  EXPECT_EQ(w.text("tNextFeed")->text(), GLOBAL::ToTime(untilStarving));
  EXPECT_EQ(w.barTarget("bFeedTimer"), 0);

  // The feed button now feeds with monsters: the roster has none, so the feed is refused and
  // the window closes.
  click(w.bEvolve());
  // This refusal closes the window, unlike the one for a champion that is not hungry, which leaves
  // it open.
  EXPECT_FALSE(CHAMPIONCAGE::_open());
  EXPECT_EQ(messages().back(), plain("msg_champion_morecreatures"));
}

// The last argument is the bonus step, and 3 is the full bonus. The price is still worked out, 2 *
// 136 = 272, although neither button will sell anything.
TEST_F(ChampionCageWindowTest, AtTheTopLevelWithTheFullBonusBothButtonsRefuseWithTheFullBuffMessage) {
  champion(1, 6, 0, 0, 3);
  CHAMPIONCAGEPOPUP& w = cageWindow(CHAMPIONCAGEPOPUP::kEvolutionTab);
  EXPECT_EQ(w.radudPrice(), 2 * 136) << "twice the last daily price";
  EXPECT_EQ(w.path<TextField>("mcInstant.tDescription")->text(), plain("gcage_instantBuffAdd"));
  EXPECT_FALSE(w.radudButton()->Enabled());
  EXPECT_FALSE(w.bEvolve()->Enabled());
  for (const auto& b : {w.radudButton(), w.bEvolve()}) {
    // The count is taken before each click, so that each button must add exactly one message and
    // the second cannot pass on the message of the first.
    const std::size_t before = messages().size();
    click(b);
    ASSERT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().back(), plain("gcage_msgFullBuff"));
  }
  EXPECT_EQ(label(w.b(CHAMPIONCAGEPOPUP::kEvolutionTab)), plain("btn_dailyfeed"));
  EXPECT_TRUE(w.child<DisplayObject>("day1")->visible());
  EXPECT_FALSE(w.child<DisplayObject>("barDNA")->visible());
  EXPECT_EQ(w.child<DisplayObject>("bFeedTimer")->width(), CHAMPIONCAGEPOPUP::kTimerBlockWidthTop);
}

// One bonus step is earned, so unlike at the full bonus the Radud button stays enabled and the
// table has a next day to show.
TEST_F(ChampionCageWindowTest, ADudadAtTheTopLevelWithOneBonusStepOffersTheDoubledDailyFeed) {
  champion(3, 6, 0, 0, 1);
  CHAMPIONCAGEPOPUP& w = cageWindow(CHAMPIONCAGEPOPUP::kEvolutionTab);
  EXPECT_EQ(w.radudPrice(), 192);
  EXPECT_TRUE(w.radudButton()->Enabled());
  // The daily table: day 1 earned and emptied, day 2 next in bold, day 3 faded.
  auto day1 = w.child<clips::LibraryClip>("day1");
  auto day2 = w.child<clips::LibraryClip>("day2");
  auto day3 = w.child<clips::LibraryClip>("day3");
  EXPECT_EQ(day1->child<TextField>("bonusHealth")->text(), "");
  EXPECT_EQ(day2->child<TextField>("bonusHealth")->text(), "+1,200");
  EXPECT_EQ(day2->child<TextField>("bonusBuff")->text(), "+3%");
  EXPECT_EQ(day3->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(day2->child<DisplayObject>("mcDivider")->alpha(), 0.8);
  EXPECT_EQ(w.barTarget("bHealth2"), 50.5);
  EXPECT_EQ(w.barTarget("bBuff2"), 50.5) << "Dudad's next step raises its buff";
}

// In doubles 2.3 + 0.4 falls just under 2.7, so plainly cutting it after one decimal would show
// 2.6. The text must still read 2.7.
TEST_F(ChampionCageWindowTest, SpeedIsCutToOneDecimalWithoutLosingATenthToRounding) {
  champion(3, 6, 0, 0, 3);
  CHAMPIONCAGEPOPUP& w = cageWindow();
  EXPECT_EQ(w.text("tSpeed")->text(), "2.7") << "2.3 + 0.4";
  EXPECT_EQ(w.text("tBuff")->text(), "75%");
  EXPECT_EQ(w.text("tDamage")->text(), "130");
  EXPECT_EQ(w.text("tHealth")->text(), "44000");
  // The bar is a percentage of a maximum speed of 4, here about 67.5. The health bar uses 250000
  // in the same way, so 44000 gives 17.6.
  EXPECT_DOUBLE_EQ(w.barTarget("bSpeed"), 100.0 / 4 * (2.3 + 0.4)) << "the bar keeps the uncut value";
  EXPECT_DOUBLE_EQ(w.barTarget("bHealth"), 100.0 / 250000 * 44000);
  EXPECT_EQ(w.text("tHP")->text(), "44000 / 44000");
}

// The champion has half its health at both levels, so the missing share is the same and the price
// differs by level alone: 10 at level 1 and 214 at level 6.
TEST_F(ChampionCageWindowTest, TheHealOfferIsTheRadudTimeCostOfTheMissingShare) {
  struct Case {
    int level;
    std::int64_t price;
  };
  for (const Case& c : {Case{1, 10}, Case{6, 214}}) {
    SCOPED_TRACE(c.level);
    // The full health is read from the champion's properties, so that half of it stays half if the
    // table changes.
    const double full = CHAMPIONCAGE::GetGuardianProperty("G1", c.level, "health").number();
    champion(1, c.level, 0, 0, 0, full / 2);
    CHAMPIONCAGEPOPUP& w = cageWindow();
    EXPECT_TRUE(w.bHeal()->Enabled());
    click(w.bHeal());
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), plain("msg_healchampion", Json{{"v1", c.price}}));
    EXPECT_EQ(CHAMPIONCAGEPOPUP::_page(), CHAMPIONCAGEPOPUP::kChampionTab);
    CHAMPIONCAGE::Hide();
    CREATURES::removeAllGuardians();
    BASE::_guardianData().clear();
  }
}

// The button does not follow the health at once: it changes on the next game second. A click on it
// then adds no message, while the disabled evolve button does answer.
TEST_F(ChampionCageWindowTest, AtFullHealthTheHealButtonIsDisabledAndDoesNothing) {
  ChampionBase& g = champion(1, 1, 0, 0, 0, 39990);
  CHAMPIONCAGEPOPUP& w = cageWindow();
  EXPECT_TRUE(w.bHeal()->Enabled());
  g.setHealth(g.maxHealth());
  seconds(1);
  EXPECT_FALSE(w.bHeal()->Enabled()) << "within a game second";
  const std::size_t before = messages().size();
  click(w.bHeal());
  EXPECT_EQ(messages().size(), before);
}

TEST_F(ChampionCageWindowTest, TheFeedTimerBarIsFullThenHalfThenEmpty) {
  champion(1, 1, 0, GLOBAL::Timestamp() + kFeedPeriod);
  CHAMPIONCAGEPOPUP& w = cageWindow(CHAMPIONCAGEPOPUP::kEvolutionTab);
  EXPECT_DOUBLE_EQ(w.barTarget("bFeedTimer"), 100);
  // Moving the clock directly does not refresh the window, so the jump stops one second short and
  // seconds(1) supplies both the last second and the tick. That leaves exactly half the period,
  // hence 50.
  GLOBAL::t() += kFeedPeriod / 2 - 1;
  seconds(1);
  EXPECT_DOUBLE_EQ(w.barTarget("bFeedTimer"), 50);
  // The second half plus one more second passes the feed time, and the bar stops at 0 instead of
  // going below it.
  GLOBAL::t() += kFeedPeriod / 2;
  seconds(1);
  EXPECT_EQ(w.barTarget("bFeedTimer"), 0);
}

// Three of the six feeds of level 2 are done, so the mask moves by half of its 222: -517 + 111 =
// -406.
TEST_F(ChampionCageWindowTest, TheDnaMaskRevealsTheShareOfFeedsDone) {
  champion(1, 2, 3);
  CHAMPIONCAGEPOPUP& w = cageWindow(CHAMPIONCAGEPOPUP::kEvolutionTab);
  EXPECT_DOUBLE_EQ(w.child<DisplayObject>("barDNA_mask")->x(), -517 + 222 * 0.5);
  EXPECT_EQ(w.text("tFeedsFrom")->text(), "3" + plain("gcage_feedsFromEvo"));
  // Vedar's level-2 list off the third map: 10 of the second kind and 5 of the sixth, both
  // short in the roster (red) until it holds them.
  const auto feedLine = [&](const char* icon) {
    std::string html = w.path<TextField>(std::string(icon) + ".tName")->htmlText();
    // The markup is lowered so that the colour is found in either letter case. The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    for (char& ch : html) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return html;
  };
  EXPECT_TRUE(w.child<DisplayObject>("mcFeed1")->visible());
  EXPECT_TRUE(w.child<DisplayObject>("mcFeed2")->visible());
  EXPECT_EQ(w.path<TextField>("mcFeed1.tName")->text().substr(0, 3), "10 ") << "the list keeps its order";
  EXPECT_NE(feedLine("mcFeed1").find("ff0000"), std::string::npos);
  // Ten monsters of the second kind meet the first need exactly. Switching to the same tab again
  // redraws the lines, and only the first loses its red.
  for (int i = 0; i < 10; ++i) player->addMonster("C2");
  w.Switch(CHAMPIONCAGEPOPUP::kEvolutionTab);
  EXPECT_EQ(feedLine("mcFeed1").find("ff0000"), std::string::npos);
  EXPECT_NE(feedLine("mcFeed2").find("ff0000"), std::string::npos);
  EXPECT_EQ(w.path<clips::ImageSlot>("mcFeed1.mcImage")->imageKey(), "monsters/C2-small.png");
}

// Show chooses by the records: without a normal one it opens the selection, and with one the cage
// window. The blocker count shows that a second Show adds no further blocker.
TEST_F(ChampionCageWindowTest, ShowOpensTheSelectionWithoutANormalBasicRecordAndTheCageWindowWithOne) {
  cage();
  CHAMPIONCAGE::Show();
  EXPECT_TRUE(CHAMPIONCAGE::_open());
  ASSERT_NE(CHAMPIONCAGE::_select(), nullptr);
  EXPECT_EQ(CHAMPIONCAGE::_popup(), nullptr);
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u);
  CHAMPIONCAGE::Show();  // already open: nothing more
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u);
  CHAMPIONCAGE::Hide();
  EXPECT_FALSE(CHAMPIONCAGE::_open());
  EXPECT_EQ(CHAMPIONCAGE::_select(), nullptr);
  EXPECT_EQ(CHAMPIONCAGE::_popup(), nullptr) << "closed without a raise, nothing is left";
  EXPECT_TRUE(GLOBAL::_blockerList().empty());

  // A normal record whose champion is missing is made before the cage window opens.
  record(2, 3);
  CHAMPIONCAGE::Show();
  ASSERT_NE(CHAMPIONCAGE::_popup(), nullptr);
  ASSERT_NE(CREATURES::_guardian(), nullptr);
  EXPECT_EQ(CREATURES::_guardian()->_type, 2);
  EXPECT_EQ(CHAMPIONCAGE::_popup()->parent(), GLOBAL::_layerWindows().get());
  EXPECT_TRUE(CHAMPIONCAGE::_popup()->timerRunning());
  // Hide lets go of the window, so this pointer keeps it alive for reading its timer and parent
  // afterwards.
  std::shared_ptr<CHAMPIONCAGEPOPUP> held = CHAMPIONCAGE::_popup();
  CHAMPIONCAGE::Hide();
  EXPECT_FALSE(held->timerRunning()) << "the window's timer stops when it closes";
  EXPECT_EQ(held->parent(), nullptr);
}

// A press and release where the player sees the object, through the stage's hit test.
void pressOnScreen(const DisplayObject& target) {
  // The bounds are taken in stage coordinates, since the injected mouse works in those. An object
  // of 100 by 40 at (20, 10) is pressed at its centre, (70, 30).
  const Rect r = target.getBounds(GLOBAL::stage().get());
  GLOBAL::stage()->injectMouseMove(r.x + r.width / 2, r.y + r.height / 2);
  GLOBAL::stage()->injectClick(r.x + r.width / 2, r.y + r.height / 2);
}

// True only if the object and everything above it is visible and the chain ends at the stage. An
// object that is itself visible but detached, or inside a hidden parent, gives false.
bool onStage(const DisplayObject& o) {
  for (const DisplayObject* p = &o; p; p = p->parent()) {
    if (!p->visible()) return false;
    if (p == GLOBAL::stage().get()) return true;
  }
  return false;
}

TEST_F(ChampionCageWindowTest, TheNamingPopupIsQueuedOnceAndItsButtonGivesTheBasicChampionTheTypedName) {
  GLOBAL::_catchup() = false;  // the yard is open and shown
  // The popup queue shows its windows on the top layer.
  if (!GLOBAL::_layerTop()) GLOBAL::_layerTop() = std::make_shared<Sprite>();
  // The layer must hang on the stage, or neither onStage nor the presses below could reach the
  // popup.
  GLOBAL::stage()->addChild(GLOBAL::_layerTop());
  cage();
  CHAMPIONCAGE::ShowName();
  EXPECT_EQ(CHAMPIONCAGE::_namepopup(), nullptr) << "no champion, nothing to name";

  ChampionBase& g = champion(1, 2);
  CHAMPIONCAGE::ShowName();
  auto popup = std::dynamic_pointer_cast<CHAMPIONNAMEPOPUP>(CHAMPIONCAGE::_namepopup());
  ASSERT_NE(popup, nullptr);
  CHAMPIONCAGE::ShowName();
  EXPECT_EQ(CHAMPIONCAGE::_namepopup(), popup) << "one naming popup at a time";
  ASSERT_TRUE(onStage(*popup));
  EXPECT_EQ(popup->child<TextField>("tTitle")->text(), plain("champion_name_title"));

  // The field is pressed before typing because the text goes to the object that has the focus. Of
  // the 21 characters typed, the field keeps the first 12.
  pressOnScreen(*popup->child<TextField>("tName"));
  GLOBAL::stage()->injectText("Grumblethorn the Vast");
  EXPECT_EQ(popup->child<TextField>("tName")->text(), "Grumblethorn") << "twelve characters at most";
  pressOnScreen(*popup->child<Button>("bOK"));
  ASSERT_TRUE(g._name.has_value());
  // The name has to reach two places: the living champion and its record.
  EXPECT_EQ(*g._name, "Grumblethorn");
  EXPECT_EQ(BASE::_guardianData().back()->nm, "Grumblethorn") << "the record keeps the name for the save";
  EXPECT_FALSE(onStage(*popup));
  EXPECT_EQ(CHAMPIONCAGE::_namepopup(), nullptr);
}

// The cage closed while its naming popup still waits behind another window: the window in front
// stays, and the naming popup, when it comes up, still closes from its button and frees the queue.
TEST_F(ChampionCageWindowTest, ANamingPopupTheCageLetGoOfWhileQueuedStillClosesFromItsButton) {
  GLOBAL::_catchup() = false;
  if (!GLOBAL::_layerTop()) GLOBAL::_layerTop() = std::make_shared<Sprite>();
  GLOBAL::stage()->addChild(GLOBAL::_layerTop());
  cage();
  champion(1, 2);
  // This window's button calls Next, which is what brings up the window waiting behind it.
  POPUPS::DisplayGeneric("In front", "A window shown first.", "OK", "", [] { POPUPS::Next(); });
  const DisplayObjectPtr front = POPUPS::currentWindow();
  ASSERT_NE(front, nullptr);
  CHAMPIONCAGE::ShowName();
  // The local pointer keeps the popup within reach after the cage has dropped its own.
  auto popup = std::dynamic_pointer_cast<CHAMPIONNAMEPOPUP>(CHAMPIONCAGE::_namepopup());
  ASSERT_NE(popup, nullptr);
  ASSERT_FALSE(onStage(*popup)) << "it waits behind the first window";

  // The popup is still queued here, so closing the cage must not advance the queue: that would
  // take away the window in front.
  CHAMPIONCAGE::Hide();
  EXPECT_EQ(POPUPS::currentWindow(), front) << "closing the cage leaves the window in front alone";

  ScreenPlayer screen(GLOBAL::stage());
  ASSERT_TRUE(screen.pressText("OK"));
  ASSERT_TRUE(onStage(*popup)) << "the naming popup comes up next";
  ASSERT_TRUE(screen.press(*popup->child<Button>("bOK")));
  EXPECT_FALSE(onStage(*popup)) << "its button closes it";
  EXPECT_EQ(POPUPS::currentWindow(), nullptr) << "and the queue is free";
}

// The feed is due in 100 seconds, so one tick must show 99. The comparison with the old text
// proves that it was redrawn.
TEST_F(ChampionCageWindowTest, TheCageTicksTheOpenWindowOnceAGameSecond) {
  champion(1, 1, 0, GLOBAL::Timestamp() + 100);
  CHAMPIONCAGEPOPUP& w = cageWindow(CHAMPIONCAGEPOPUP::kEvolutionTab);
  const std::string before = w.text("tNextFeed")->text();
  seconds(1);
  EXPECT_EQ(w.text("tNextFeed")->text(), GLOBAL::ToTime(99));
  EXPECT_NE(w.text("tNextFeed")->text(), before);
}

// Without a cage the call opens nothing and only leaves a message. With a cage but no champion the
// window opens on this tab, and a later tick must not move it to another page.
TEST_F(ChampionCageWindowTest, TheVodudazTabNeedsACageAndHidesTheChampionTabsWithoutAChampion) {
  CHAMPIONCAGE::ShowVodudazTab();
  EXPECT_FALSE(CHAMPIONCAGE::_open());
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), plain("vodudaz_nogcage"));

  cage();
  CHAMPIONCAGE::ShowVodudazTab();
  ASSERT_NE(CHAMPIONCAGE::_popup(), nullptr);
  CHAMPIONCAGEPOPUP& w = *CHAMPIONCAGE::_popup();
  EXPECT_EQ(CHAMPIONCAGEPOPUP::_page(), CHAMPIONCAGEPOPUP::kKothTab);
  EXPECT_FALSE(w.b(0)->visible());
  EXPECT_FALSE(w.b(1)->visible());
  EXPECT_FALSE(w.b(2)->visible()) << "the tab button exists only while the feature runs";
  seconds(1);  // no basic champion: the tick does nothing
  EXPECT_EQ(CHAMPIONCAGEPOPUP::_page(), CHAMPIONCAGEPOPUP::kKothTab);
}

// The picture's key is built from the type and the level: type 2 at level 4 gives "G2_L4". Opened
// without a page, the window starts on the champion tab, so only the first of the two buttons is
// highlighted.
TEST_F(ChampionCageWindowTest, TheChampionTabLoadsTheLargePictureOfTheLevel) {
  champion(2, 4);
  CHAMPIONCAGEPOPUP& w = cageWindow();
  EXPECT_EQ(w.child<clips::ImageSlot>("mcImage")->imageKey(), "monsters/G2_L4-250.png");
  EXPECT_EQ(w.text("tEvoStage")->text(), plain("gcage_evo") + " Stage 4");
  EXPECT_TRUE(w.b(0)->Highlight());
  EXPECT_FALSE(w.b(1)->Highlight());
}

}  // namespace
}  // namespace qf::test
