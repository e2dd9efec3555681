// The event store on the player's own yard from the devserver: the prize tiles' looks from the
// balance and the held rewards, the grid's layout and costs, the two tabs and the hex banner's
// info button, the prize window's button, and buying with event experience.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hud/map_shot_fixture.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "replayableEvents/Maproom3EventHUD.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "replayableEvents/ReplayableEventKinds.hpp"
#include "rewarding/RewardHandler.hpp"
#include "rewarding/RewardLibrary.hpp"
#include "store/event_store/EventStoreDisplayGrid.hpp"
#include "store/event_store/EventStoreItemSelectedPopup.hpp"
#include "store/event_store/EventStorePopup.hpp"
#include "store/event_store/EventStorePrize.hpp"
#include "store/event_store/EventStorePrizeData.hpp"
#include "support/english.hpp"
#include "support/popups.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/ScrollSet.hpp"

namespace qf {
namespace {

using Look = EventStorePrize::Look;

// An event that names a store title of its own.
class TitledEvent : public ReplayableEvent {
 public:
  // Sets a title image that differs from the store's default, so a test can tell which of the two
  // the store chose.
  TitledEvent() : ReplayableEvent(42, "Titled") { _eventStoreTitleImage = "events/titled/store_title.png"; }
};

// Runs each test on the opened own yard with a fresh popup queue and the reward definitions
// loaded. The store and the prize window are reached through instance(), so the helpers look up
// the current objects on each call instead of keeping them.
class EventStoreTest : public test::MapShotTest {
 protected:
  void SetUp() override {
    MapShotTest::SetUp();
    openOwnYard();
    POPUPS::Setup();
    RewardLibrary::initialize();
  }
  // Sends the click straight to the target, with no hit test by screen position. A disabled button
  // therefore still receives the event, which lets the tests check that such a click buys nothing.
  static void click(const DisplayObjectPtr& target) {
    MouseEvent e(events::kClick);
    target->dispatchEvent(e);
  }
  static EventStorePopup& store() { return EventStorePopup::instance(); }
  static EventStoreItemSelectedPopup& prizeWindow() { return EventStoreItemSelectedPopup::instance(); }
  // Finds a tile by prize id in the grid as it is filled now. Null means no such tile, which is
  // also the answer after Hide, since hiding empties the grid.
  static std::shared_ptr<EventStorePrize> tile(const std::string& id) {
    for (const auto& t : store().grid()->tiles())
      if (t->id() == id) return t;
    return nullptr;
  }
  // Puts a reward in the player's hands as if bought earlier. The value is written after the
  // reward is added, and 0 means leave it untouched. A failed ASSERT here only leaves this helper;
  // the calling test goes on.
  static void hold(const std::string& id, double value = 0) {
    auto reward = RewardLibrary::getRewardByID(id);
    ASSERT_TRUE(reward) << id;
    RewardHandler::instance().addReward(reward);
    if (value != 0) reward->value(value);
  }
  // Reads a field by a path that may be dotted, such as "experienceDisplay.xpBalanceText". The
  // result is dereferenced unchecked, so the path must exist in the clip.
  static std::string text(const clips::LibraryClip& clip, const char* path) { return clip.path<TextField>(path)->text(); }
  static bool shown(const clips::LibraryClip& clip, const char* name) { return clip.child<DisplayObject>(name)->visible(); }
  static int cost(const std::string& id) {
    for (const auto& [prize, c] : EventStoreDisplayGrid::offeredPrizes())
      if (prize == id) return c;
    return -1;
  }
};

TEST_F(EventStoreTest, WithNoExperienceEveryTileShowsBalanceOverItsListedCostOnGreen) {
  store().Show();
  const auto& tiles = store().grid()->tiles();
  ASSERT_EQ(tiles.size(), 11u);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // Tiles and offered prizes are compared by index, so the order of the list is the order on
    // screen.
    const auto& [id, listed] = EventStoreDisplayGrid::offeredPrizes()[i];
    const auto& t = tiles[i];
    EXPECT_EQ(t->id(), id);
    // Costs alternate: index 0 costs 999, index 1 costs 9999, index 2 costs 999 again. Adding or
    // reordering a prize shifts this pattern.
    EXPECT_EQ(listed, i % 2 == 0 ? 999 : 9999) << id;
    EXPECT_EQ(t->xpCost(), listed) << id;
    EXPECT_EQ(EventStorePrizeData::FindEventStorePrizeData(id)->xpcost, listed) << "written into the table";
    EXPECT_EQ(text(*t, "xpText"), "0/" + std::to_string(listed)) << id;
    // The green bar is expected on locked tiles too: its colour comes from the balance being short
    // of the cost, not from the lock.
    EXPECT_TRUE(shown(*t, "xpBarGreen")) << id;
    EXPECT_FALSE(shown(*t, "xpBarYellow")) << id;
    EXPECT_FALSE(shown(*t, "xpBarBlue")) << id;
    EXPECT_EQ(text(*t, "nameText"), KEYS::Get(id)) << id;
  }
  auto rezghul = tile("prize_rezghul");
  // Available although the balance is 0: the look tells whether the prize is open to buy, not
  // whether it can be paid for.
  ASSERT_EQ(rezghul->look(), Look::Available);
  EXPECT_EQ(rezghul->shownImageURL(), "event_store/prize_rezghul.png");
  click(rezghul);
  ASSERT_EQ(prizeWindow().prize(), rezghul);
  auto button = prizeWindow().purchaseButton();
  EXPECT_EQ(button->label(), KEYS::Get("event_store_xp_needed", {{"v1", 999}}));
  // The literal text pins the English wording and the filled-in number, which the comparison
  // through the key alone would not.
  EXPECT_EQ(button->label(), "999 XP needed");
  EXPECT_FALSE(button->Enabled());
  EXPECT_EQ(text(prizeWindow(), "xpCostText"), "Cost: 999 XP");
  EXPECT_EQ(text(prizeWindow(), "prizeNameText"), test::english("prize_rezghul"));
  EXPECT_EQ(text(prizeWindow(), "descriptionText"), test::english("prize_description_rezghul"));
  EXPECT_EQ(prizeWindow().previewImageKey(), "event_store/prize_rezghul.png");
  EXPECT_TRUE(prizeWindow().parent()) << "on the top layer";
  click(button);
  EXPECT_EQ(RewardHandler::instance().getRewardByID("unlockRezghul"), nullptr);
  EXPECT_EQ(ReplayableEventHandler::eventXP(), 0u);
}

// Each case lists held rewards and the looks they must give; the map names only the prizes that
// matter to the case.
TEST_F(EventStoreTest, TileLooksFollowTheHeldRewards) {
  struct Case {
    std::vector<std::pair<const char*, double>> held;
    std::map<std::string, Look> looks;
  };
  // The value of VaveviReward counts the powers bought. At 0 the first power is available and the
  // second locked; at 2 both are purchased. The cannon prizes instead form a chain of separate
  // rewards, where holding one opens the next.
  const Case cases[] = {
      {{},
       {{"prize_rezghul", Look::Available},
        {"prize_gold_totem", Look::Locked},
        {"prize_black_totem", Look::Locked},
        {"prize_spurtz_cannon_1", Look::Available},
        {"prize_spurtz_cannon_2", Look::Locked},
        {"prize_vavevi", Look::Available},
        {"prize_vavevi_ability_1", Look::Locked}}},
      {{{"VaveviReward", 0}},
       {{"prize_vavevi", Look::Purchased},
        {"prize_vavevi_ability_1", Look::Available},
        {"prize_vavevi_ability_2", Look::Locked}}},
      {{{"VaveviReward", 2}},
       {{"prize_vavevi", Look::Purchased},
        {"prize_vavevi_ability_1", Look::Purchased},
        {"prize_vavevi_ability_2", Look::Purchased}}},
      {{{"spurtzCannonReward", 0}},
       {{"prize_spurtz_cannon_1", Look::Purchased},
        {"prize_spurtz_cannon_2", Look::Available},
        {"prize_spurtz_cannon_bd", Look::Locked},
        {"prize_gold_totem", Look::Locked}}},
      {{{"spurtzCannonReward", 0}, {"spurtzCannonReward2", 0}},
       {{"prize_spurtz_cannon_2", Look::Purchased}, {"prize_spurtz_cannon_bd", Look::Available}}},
  };
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    // Without this the rewards of one case would carry into the next and turn its locked tiles
    // available or purchased.
    RewardHandler::instance().clear();
    for (const auto& [id, value] : cases[n].held) hold(id, value);
    // Above the highest listed cost, 9999, so a tile not yet purchased must show the yellow bar.
    ReplayableEventHandler::eventXP() = 100000;  // the looks do not depend on the balance
    store().Show();
    for (const auto& [id, look] : cases[n].looks) {
      auto t = tile(id);
      ASSERT_TRUE(t) << id;
      EXPECT_EQ(t->look(), look) << "case " << n << ": " << id;
      EXPECT_EQ(shown(*t, "lockIcon"), look == Look::Locked) << id;
      EXPECT_EQ(shown(*t, "tickIcon"), look == Look::Purchased) << id;
      EXPECT_EQ(t->shownImageURL(), look == Look::Locked ? t->lockedImageURL() : t->imageURL()) << id;
      if (look == Look::Purchased) {
        EXPECT_EQ(text(*t, "xpText"), test::english("event_store_prize_purchased")) << id;
        EXPECT_TRUE(shown(*t, "xpBarBlue")) << id;
        EXPECT_FALSE(shown(*t, "xpBarYellow")) << id;
      } else {
        // Locked tiles are included here: with enough experience their text and bar read as
        // reached, and only the lock icon and the picture show that they cannot be bought.
        EXPECT_EQ(text(*t, "xpText"), test::english("event_store_prize_unlocked")) << id;
        EXPECT_TRUE(shown(*t, "xpBarYellow")) << id;
      }
    }
    // The next case needs a closed store, because Show on an open one does nothing and the tiles
    // would keep the old looks.
    store().Hide();
  }
}

TEST_F(EventStoreTest, ALockedPrizeCannotBeBoughtWhateverTheBalance) {
  ReplayableEventHandler::eventXP() = 100000;
  store().Show();
  click(tile("prize_gold_totem"));
  auto button = prizeWindow().purchaseButton();
  EXPECT_EQ(button->label(), test::english("event_store_prize_locked"));
  EXPECT_FALSE(button->Enabled());
  // Called directly, past the disabled button, to show that the purchase itself refuses a locked
  // prize.
  prizeWindow().Purchase();
  EXPECT_EQ(ReplayableEventHandler::eventXP(), 100000u);
  click(tile("prize_spurtz_cannon_2"));  // its cannon prize not held
  EXPECT_EQ(prizeWindow().prize()->id(), "prize_spurtz_cannon_2") << "a second tile replaces the first";
  EXPECT_FALSE(prizeWindow().purchaseButton()->Enabled());
  click(prizeWindow().purchaseButton());
  EXPECT_EQ(ReplayableEventHandler::eventXP(), 100000u);
  EXPECT_EQ(RewardHandler::instance().getRewardByID("spurtzCannonReward2"), nullptr);
}

// Tests the boundary: 999 held against a cost of 999 is enough, and leaves exactly 0.
TEST_F(EventStoreTest, ABalanceEqualToTheCostBuysOnceAndTheStoreShowsTheResult) {
  ReplayableEventHandler::eventXP() = 999;
  store().Show();
  click(tile("prize_rezghul"));
  // The pointer is kept so that the same button can be clicked again after the purchase has closed
  // its window.
  auto button = prizeWindow().purchaseButton();
  ASSERT_TRUE(button->Enabled());
  EXPECT_EQ(button->label(), test::english("event_store_purchase"));
  EXPECT_EQ(text(*tile("prize_rezghul"), "xpText"), test::english("event_store_prize_unlocked"));
  click(button);
  EXPECT_EQ(ReplayableEventHandler::eventXP(), 0u);
  Reward* held = RewardHandler::instance().getRewardByID("unlockRezghul");
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->hasBeenApplied());
  EXPECT_EQ(prizeWindow().prize(), nullptr) << "the prize window closes after a purchase";
  EXPECT_FALSE(prizeWindow().parent());
  // No prize is selected any more, so this click must neither spend nor add a reward.
  click(button);
  EXPECT_EQ(ReplayableEventHandler::eventXP(), 0u);
  EXPECT_EQ(RewardHandler::instance().rewards().size(), 1u) << "a second click buys nothing";
  EXPECT_EQ(text(store(), "experienceDisplay.xpBalanceText"), KEYS::Get("event_store_xp_balance", {{"v1", 0}}));
  EXPECT_EQ(tile("prize_rezghul")->look(), Look::Purchased) << "the open store shows the prize bought";
  // The balance of 999 covered this prize before the purchase; its text falling back to a fraction
  // shows that the other tiles are refreshed too.
  EXPECT_EQ(text(*tile("prize_black_totem"), "xpText"), "0/999");
}

// A power has no reward of its own: buying it raises the value of the reward already held from 0
// to 1, for 9999 of the 10000 experience.
TEST_F(EventStoreTest, AVaveviPowerIsWrittenIntoTheHeldRewardAfterItsApplication) {
  hold("VaveviReward", 0);
  ReplayableEventHandler::eventXP() = 10000;
  store().Show();
  click(tile("prize_vavevi_ability_1"));
  ASSERT_TRUE(prizeWindow().purchaseButton()->Enabled());
  click(prizeWindow().purchaseButton());
  EXPECT_EQ(ReplayableEventHandler::eventXP(), 10000u - 9999u);
  ASSERT_EQ(RewardHandler::instance().rewards().size(), 1u) << "the held reward, not a second one";
  EXPECT_EQ(RewardHandler::instance().getRewardByID("VaveviReward")->value(), 1);
  EXPECT_EQ(tile("prize_vavevi_ability_1")->look(), Look::Purchased);
  // Available with only 1 experience left, since the look follows the reward's value and not the
  // balance.
  EXPECT_EQ(tile("prize_vavevi_ability_2")->look(), Look::Available);
}

// Eleven tiles make rows of 5, 5 and 1 with gaps of 10. Tile 7, for example, sits in column 2 of
// row 1, at x = 10 + 2 * (w + 10) and y = 10 + (h + 10).
TEST_F(EventStoreTest, TheGridLaysFiveTilesARowAndGivesTheContentItsHeight) {
  store().Show();
  const auto& tiles = store().grid()->tiles();
  ASSERT_EQ(tiles.size(), 11u);
  const double w = tiles[0]->width(), h = tiles[0]->height();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_DOUBLE_EQ(tiles[i]->x(), 10 + static_cast<double>(i % 5) * (w + 10)) << i;
    // The division is done on integers before the cast, which gives the row number; dividing as
    // doubles would give fractions of a row.
    EXPECT_DOUBLE_EQ(tiles[i]->y(), 10 + static_cast<double>(i / 5) * (h + 10)) << i;
  }
  // The last tile is in the lowest row, so its bottom edge plus one gap is the content's height: 3
  // * h + 40 for three rows.
  EXPECT_DOUBLE_EQ(store().grid()->spacer()->height(), tiles.back()->y() + h + 10);
  const double containerWidth = store().child<clips::LibraryClip>("displayContainer")->artWidth();
  EXPECT_DOUBLE_EQ(store().grid()->scrollBar()->x(), containerWidth - ScrollBarBase::kBarWidth);
  store().Hide();
  EXPECT_TRUE(store().grid()->tiles().empty());
  store().Show();
  EXPECT_EQ(store().grid()->tiles().size(), 11u) << "a later fill reuses the kept records";
}

TEST_F(EventStoreTest, TheBannersInfoButtonOpensTheDetailsTabAndShowOpensThePrizes) {
  auto event = std::make_shared<RaraZadodoz>();
  auto hud = Maproom3EventHUD::create();
  hud->setup(event);
  click(hud->child<DisplayObject>("bInfo"));
  ASSERT_TRUE(store().showing());
  EXPECT_EQ(POPUPS::currentWindow().get(), &store());
  auto container = store().child<Clip>("displayContainer");
  // Tab indexes start at 0 but the frame labels at 1, so tab 0 goes with "tabSelected1".
  EXPECT_EQ(container->currentLabel(), "tabSelected1");
  EXPECT_TRUE(store().tabButton(0)->Highlight());
  EXPECT_FALSE(store().tabButton(1)->Highlight());
  EXPECT_FALSE(store().grid()->visible());
  EXPECT_EQ(store().titleImageKey(), EventStorePopup::kDefaultTitleImage) << "no active event";
  click(store().tabButton(1));
  EXPECT_EQ(container->currentLabel(), "tabSelected2");
  EXPECT_TRUE(store().grid()->visible());
  EXPECT_TRUE(store().tabButton(1)->Highlight());
  store().Show(EventStorePopup::k_DETAILS_TAB);
  EXPECT_EQ(container->currentLabel(), "tabSelected2") << "a Show while open does nothing";
  EXPECT_EQ(test::popupsOfArt(EventStorePopup::kArt), 1);
  click(store().child<DisplayObject>("bClose"));
  EXPECT_FALSE(store().showing());
  EXPECT_FALSE(POPUPS::currentWindow());

  // Set while the store is closed, so that the next Show picks the title. The event given to the
  // banner earlier was not the active one, hence the default title there.
  ReplayableEventHandler::activeEvent() = std::make_shared<TitledEvent>();
  store().Show();
  EXPECT_EQ(container->currentLabel(), "tabSelected2");
  EXPECT_EQ(store().titleImageKey(), "events/titled/store_title.png");
}

TEST_F(EventStoreTest, AStoreDroppedByAYardLoadsQueueResetOpensAgain) {
  store().Show();
  ASSERT_TRUE(store().showing());
  // What every yard load does to the popup queue, without telling its windows.
  POPUPS::Setup();
  // Together with the queue's reset this takes the store off the screen without its Hide. It must
  // then report itself as not showing, or the next Show would be ignored as on an open store.
  store().removeFromParent();
  EXPECT_FALSE(store().showing());
  store().Show();
  EXPECT_TRUE(store().showing());
  EXPECT_EQ(store().grid()->tiles().size(), 11u);
}

TEST_F(EventStoreTest, TheStoreAndAPrizeWindowAsThePlayerSeesThem) {
  hold("spurtzCannonReward");
  hold("VaveviReward", 0);
  // Between the two costs, 999 and 9999, so the picture has both reached and unreached prizes
  // beside the purchased and locked ones.
  ReplayableEventHandler::eventXP() = 1500;
  store().Show();
  // The pictures load asynchronously and must have arrived before the shot is kept and the holders
  // are checked.
  drainImages();
  keepShot("event_store_prizes");
  EXPECT_TRUE(tile("prize_rezghul")->child<DisplayObjectContainer>("imageHolder")->numChildren() > 0)
      << "the prize's picture arrived from the content server";
  click(tile("prize_rezghul"));
  drainImages();
  keepShot("event_store_prize_window");
  EXPECT_TRUE(prizeWindow().child<DisplayObjectContainer>("previewImageHolder")->numChildren() > 0);
  // Closed first so that the prize window does not cover the details tab in the last shot.
  prizeWindow().Hide();
  click(store().tabButton(0));
  keepShot("event_store_details");
}

}  // namespace
}  // namespace qf
