// The monster bunker's filling window: what fits, what a move from housing costs in putty and
// that only what moved is paid for, buying straight in for Radud, the locker's refusals, the
// right list's juice or remove, the names, the tabs and the guide.
#include <gtest/gtest.h>

#include "buildings/BUILDING15.hpp"
#include "buildings/MONSTERBUNKER.hpp"
#include "bunker_fixture.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/text/text_field.hpp"
#include "player/Player.hpp"
#include "shell/KEYS.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/Button.hpp"
#include "windows/MONSTERBUNKERPOPUP.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Drives the bunker's filling window through the calls its buttons stand for and checks the
// bunker's record, the housing, the balances and the message boxes afterwards. A test describes
// its kinds with kind, puts monsters in housing with housed, selects a bunker, and only then opens
// the window, which finds its bunker through the global selection. SelectAdd gathers a selection,
// Transfer carries it out from housing or from the store depending on the tab, and BunkerJuiceById
// takes monsters out again. Much of this state is global, so SetUp and TearDown put the parts that
// matter back.
class BunkerFillingWindowTest : public test::BunkerTest {
 protected:
  // The base fixture goes first, so the values here stand on top of its own. A fresh top layer
  // means boxes finds only the messages of the running test; resource 3 is putty, and the credits
  // are the Radud balance.
  void SetUp() override {
    BunkerTest::SetUp();
    MapRoomManager::instance().setMapRoomVersion(1);
    GLOBAL::setMode("build");
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    BASE::_resources().amount(3).Set(100000);
    BASE::_credits().Set(1000);
  }
  // The waiting purchase is global: left in place, it would make the store refuse to buy in the
  // next test.
  void TearDown() override {
    BASE::_pendingPurchase().reset();
    BunkerTest::TearDown();
  }
  // Monsters of a kind in housing, each with its live monster in the pen (or without one).
  static void housed(const std::string& kind, int n, bool live = true) {
    for (int i = 0; i < n; ++i) {
      // Without a live monster the kind still counts as housed, but nothing stands in the yard
      // that could walk to the bunker.
      MonsterBase* m = live ? CREATURES::Spawn(kind, nullptr, "pen", {0, 300}, 0, Point{0, 300}) : nullptr;
      GLOBAL::player()->addMonster(kind, m);
    }
  }
  BUILDING22& selected(int level = 1) {
    BUILDING22& b = bunker(level);
    // The capacity is written here from the level, so a test can rely on it before the window is
    // opened.
    b._capacity = b.capacityAt(level);
    GLOBAL::_selectedBuilding() = &b;
    return b;
  }
  static std::shared_ptr<MONSTERBUNKERPOPUP> window() {
    auto w = std::make_shared<MONSTERBUNKERPOPUP>();
    w->Open();
    return w;
  }
  static std::string text(const MONSTERBUNKERPOPUP& w, const char* name) {
    return w.art()->child<TextField>(name)->text();
  }
  static std::string rowText(const clips::LibraryClipPtr& row, const char* name) {
    return row->child<TextField>(name)->text();
  }
  static clips::LibraryClipPtr rowOf(const std::vector<clips::LibraryClipPtr>& rows, const std::string& kind) {
    for (const auto& r : rows)
      if (r->name() == kind) return r;
    return nullptr;
  }
  static std::vector<std::shared_ptr<MESSAGE>> boxes() {
    std::vector<std::shared_ptr<MESSAGE>> out;
    // Children are read in layer order, so the newest box is the last one, which the tests use
    // through back. Anything on the layer that is not a message is passed over.
    for (int i = 0; i < GLOBAL::_layerTop()->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) out.push_back(box);
    return out;
  }
  static std::string boxText(const MESSAGE& box) { return box.child<TextField>("tMessage")->text(); }
  static int housedCount(const std::string& kind) {
    const MonsterData* roster = GLOBAL::player()->monsterListByID(kind);
    // A kind the player has no roster for counts as 0.
    return roster ? roster->numHousedCreeps() : 0;
  }
  // A kind of the given space and goo cost, unlocked in the locker.
  static void kind(const std::string& id, double storage, double goo) {
    auto s = stats(storage);
    s["cResource"] = goo;
    row(id, s);
    CREATURELOCKER::_lockerData()[id] = Json{{"t", 2}};
  }
};

TEST_F(BunkerFillingWindowTest, ALevelOneBunkerNearlyFullRefusesAPlusSilentlyAndShowsItsFill) {
  kind("C3", 15, 100);
  housed("C3", 2);
  BUILDING22& b = selected(1);
  // C2 takes 10 each, so 10 are left; the 15 of one C3 would bring the fill to 385 of 380.
  b._monsters = {{"C2", 37}};  // 370 of 380
  auto w = window();
  EXPECT_EQ(w->_capacity, 380);
  w->SelectAdd("C3");
  EXPECT_TRUE(w->_selected.empty());
  EXPECT_TRUE(boxes().empty()) << "no message";
  EXPECT_EQ(b._used, 370);
  EXPECT_NEAR(w->art()->path<DisplayObject>("mcStorage.mcBar")->scaleX(), 370.0 / 380, 1e-9);
  EXPECT_EQ(text(*w, "tStored"), "370 / 380 (97%)");
  EXPECT_FALSE(w->art()->child<Button>("bTransfer")->Enabled());
}

// A selection is measured at the player's level of the kind, as the content is.
TEST_F(BunkerFillingWindowTest, OneMoreMonsterIsMeasuredAtThePlayersLevelAtTheTopLevelToo) {
  kind("C3", 10, 100);
  CreatureRow& c3 = *CREATURELOCKER::_mainCreatures().find("C3");
  // The row lists two levels, 10 and then 200. Measured at level 1, two would take 20 and fit
  // easily; at level 2 the first takes 200 and the second would need 400.
  c3.props["cStorage"] = {10, 200};
  GLOBAL::player()->m_upgrades["C3"].level = 2;  // the last level the row lists
  housed("C3", 3);
  selected(1);
  auto w = window();
  w->SelectAdd("C3");
  EXPECT_EQ(w->_selected["C3"], 1);
  w->SelectAdd("C3");
  EXPECT_EQ(w->_selected["C3"], 1) << "200 + 200 is past 380";
}

TEST_F(BunkerFillingWindowTest, MovingFromHousingCostsHalfTheHatchingGooInPuttyAndShortPuttyMovesNothing) {
  kind("C3", 15, 2500);
  housed("C3", 3);
  BUILDING22& b = selected(1);
  auto w = window();
  // Three C3 take 45 of 380, so it is the housed count and not the room that stops the fourth
  // plus.
  for (int i = 0; i < 4; ++i) w->SelectAdd("C3");
  EXPECT_EQ(w->_selected["C3"], 3) << "no more than are housed";
  // Half of 2500 is 1250 a monster, so three cost 3750.
  EXPECT_EQ(w->GetCost("C3", 3), 3750);
  EXPECT_EQ(text(*w, "tCost"), "3,750\n" + KEYS::Get("#r_putty#"));
  EXPECT_EQ(rowText(w->leftRows()[0], "tHoused"), KEYS::Get("bunker_housed", Json{{"v1", 0}}));

  // One putty short of the price: the whole transfer is refused rather than moving the two that
  // could be paid for.
  BASE::_resources().amount(3).Set(3749);
  w->Transfer();
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxText(*boxes()[0]), KEYS::Get("bunker_lowputty"));
  EXPECT_TRUE(boxes()[0]->bAction()->visible()) << "with the store button";
  EXPECT_EQ(BASE::_resources().amount(3).Get(), 3749);
  EXPECT_EQ(housedCount("C3"), 3);
  EXPECT_EQ(b.numMonsters("C3"), 0);

  BASE::_resources().amount(3).Set(5000);
  // No plus is pressed again, so the refused transfer must have kept the selection. This time 5000
  // - 3750 leaves 1250.
  w->Transfer();
  EXPECT_EQ(BASE::_resources().amount(3).Get(), 1250);
  EXPECT_EQ(housedCount("C3"), 0);
  EXPECT_EQ(b._monsters["C3"], 3);
  EXPECT_EQ(b._monstersDispatched["C3"], 3) << "they walk in";
  EXPECT_EQ(b._monstersDispatchedTotal, 3);
  EXPECT_EQ(b._used, 45);
  EXPECT_TRUE(w->_selected.empty());
  for (MonsterBase* m : defenders(&b)) EXPECT_EQ(m->_behaviour, Behaviour::Bunker);
  EXPECT_EQ(defenders(&b).size(), 3u);
}

// A monster with no live one in the yard and no house to come out of cannot be had; the
// transfer charges only for the ones that went in.
TEST_F(BunkerFillingWindowTest, OnlyTheMonstersThatMovedArePaidFor) {
  kind("C3", 15, 2500);
  housed("C3", 2);
  // The third is housed in number only; with no live monster and no house there is nowhere for it
  // to come from.
  housed("C3", 1, false);
  BUILDING22& b = selected(1);
  auto w = window();
  // The selection goes by the housed count, so all three can be chosen although only two can move.
  for (int i = 0; i < 3; ++i) w->SelectAdd("C3");
  ASSERT_EQ(w->_selected["C3"], 3);
  w->Transfer();
  EXPECT_EQ(b._monsters["C3"], 2);
  EXPECT_EQ(housedCount("C3"), 1);
  // Two moved at 1250 each, so 2500 is taken and not the 3750 of the whole selection.
  EXPECT_EQ(BASE::_resources().amount(3).Get(), 100000 - 2500);

  // With a house, one is made beside it and walks in.
  auto& house = building<BUILDING15>(BASE::_buildingsAll(), "special", {400, 300}, 15, 1000);
  InstanceManager::addInstance(house);
  w->SelectAdd("C3");
  w->Transfer();
  EXPECT_EQ(b._monsters["C3"], 3);
  EXPECT_EQ(housedCount("C3"), 0);
  const std::vector<MonsterBase*> in = defenders(&b);
  ASSERT_EQ(in.size(), 3u);
  bool nearHouse = false;
  for (MonsterBase* m : in) {
    const Point at = *m->_tmpPoint;
    // The one made at the house starts within x 340 to 475 and y 365 to 415. The other two were
    // spawned at x 0, so they cannot satisfy this by chance.
    nearHouse |= at.x >= 400 - 60 && at.x <= 400 + 75 && at.y >= 300 + 65 && at.y <= 300 + 115;
  }
  EXPECT_TRUE(nearHouse);
}

TEST_F(BunkerFillingWindowTest, AFullBunkerSaysSoInTheWordsOfItsLevel) {
  kind("C3", 15, 100);
  for (int level : {2, 3}) {
    SCOPED_TRACE(level);
    BUILDING22& b = selected(level);
    // One C3 inside and one selected make 15 + 15, exactly the 30 that each level holds here, so
    // the full text is due when the last space is taken and not only beyond it.
    props.capacity = {{30, 30, 30, 30, 30}};
    b._monsters = {{"C3", 1}};
    housed("C3", 1);
    auto w = window();
    w->SelectAdd("C3");
    EXPECT_EQ(text(*w, "tStored"), level < 3 ? KEYS::Get("bunker_full_2") : KEYS::Get("bunker_full"));
  }
}

TEST_F(BunkerFillingWindowTest, BuyingTwoDivesCostsTheirPriceAndTheyAreInAtOnce) {
  kind("C12", 160, 181000);
  kind("C1", 10, 250);  // no store price: never offered
  BUILDING22& b = selected(1);
  auto w = window();
  w->Switch("special");
  EXPECT_EQ(rowOf(w->leftRows(), "C1"), nullptr);
  const clips::LibraryClipPtr dive = rowOf(w->leftRows(), "C12");
  // The price stands in the field that shows the housed count on the housing tab.
  ASSERT_TRUE(dive);
  EXPECT_EQ(rowText(dive, "tHoused"), "65 " + KEYS::Get("#r_radud#"));
  w->SelectAdd("C12");
  w->SelectAdd("C12");
  // Two at 65 make 130, and at 160 space each they take 320 of the 380.
  EXPECT_EQ(text(*w, "tCost"), "130\n" + KEYS::Get("#r_radud#"));
  w->Transfer();
  EXPECT_EQ(b._monsters["C12"], 2);
  EXPECT_EQ(b._monstersDispatched["C12"], 0) << "bought straight in, none walking";
  // A save may already have picked the purchase up, so it is looked for both in the waiting slot
  // and in the save in flight.
  ASSERT_TRUE(BASE::_pendingPurchase() || BASE::state().saveInFlight.purchase);
  const PendingPurchase p = BASE::_pendingPurchase() ? *BASE::_pendingPurchase() : *BASE::state().saveInFlight.purchase;
  EXPECT_EQ(p.itemCode, "BUNK");
  EXPECT_EQ(p.quantity, 130);
  EXPECT_EQ(p.source, "bunker");
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxText(*boxes().back()), KEYS::Get("bunker_purchased", Json{{"v1", 130}}));
  ASSERT_EQ(w->rightRows().size(), 1u);
  EXPECT_EQ(rowText(w->rightRows()[0], "tHoused"), KEYS::Get("bunker_bunkered", Json{{"v1", 2}}));
}

TEST_F(BunkerFillingWindowTest, TheStoreBuysNothingWhileAPurchaseWaitsOrRadudIsShort) {
  kind("C2", 10, 354);
  BUILDING22& b = selected(1);
  auto w = window();
  w->Switch("special");
  w->SelectAdd("C2");
  // There is one slot for a waiting purchase. Buying now would overwrite this one, so Transfer has
  // to leave both the slot and the bunker as they are.
  BASE::_pendingPurchase() = PendingPurchase{"IUN", 5, 1, "locker", false};
  w->Transfer();
  EXPECT_EQ(b.numMonsters("C2"), 0);
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "IUN");
  BASE::_pendingPurchase().reset();

  BASE::_credits().Set(1);
  // With the slot free again, the short balance is the only thing left to refuse, and it must not
  // leave a purchase waiting.
  w->Transfer();
  EXPECT_EQ(b.numMonsters("C2"), 0);
  EXPECT_FALSE(BASE::_pendingPurchase());
}

TEST_F(BunkerFillingWindowTest, ALockedKindIsMarkedAndItsPlusExplainsWithTheLockerButtonOffTheRealm) {
  kind("C8", 30, 8490);
  // kind unlocks what it adds, so the entry is taken out again to make C8 locked.
  CREATURELOCKER::_lockerData().erase("C8");
  selected(1);
  auto w = window();
  w->Switch("special");
  const clips::LibraryClipPtr fang = rowOf(w->leftRows(), "C8");
  ASSERT_TRUE(fang);
  EXPECT_EQ(rowText(fang, "tSelected"), KEYS::Get("bunker_store_locked"));
  w->SelectAdd("C8");
  EXPECT_TRUE(w->_selected.empty());
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxText(*boxes()[0]), KEYS::Get("bunker_locker_desc", Json{{"v1", "C8"}}));
  EXPECT_TRUE(boxes()[0]->bAction()->visible());

  kind("IC5", 40, 12400);
  CREATURELOCKER::_lockerData().erase("IC5");
  // SelectAdd works from the id, so IC5 can be tried without looking up a row for it. The first
  // box is still open, which makes this one the second.
  w->SelectAdd("IC5");
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxText(*boxes()[1]), KEYS::Get("bunker_locker_desc_ash", Json{{"v1", "IC5"}}));
  EXPECT_FALSE(boxes()[1]->bAction()->visible()) << "no button for a realm kind";
}

TEST_F(BunkerFillingWindowTest, NothingBunkerableInHousingSaysSoAndTheKingOfWormzersHasTwoNames) {
  kind("C14", 70, 70000);
  // C14 is housed and described, yet gets no row: the empty text is about what may go into a
  // bunker, not about housing being empty.
  housed("C14", 1);
  BUILDING22& b = selected(1);
  auto w = window();
  EXPECT_TRUE(w->leftRows().empty());
  EXPECT_EQ(text(*w, "tNoMonsters"), KEYS::Get("bunker_empty"));

  MAPROOM_DESCENT::SetDescentLevel(14, false);  // realm kinds are listed
  CreatureRow king;
  king.id = "IC8";
  // The row carries the long name key. The left list swaps it for the shorter one, while the right
  // list shows it unchanged.
  king.name = "#m_king_wormzer#";
  king.props["cStorage"] = {100};
  CREATURELOCKER::_mainCreatures().put("IC8", king);
  housed("IC8", 1);
  b._monsters = {{"IC8", 1}};
  // The window is already open, so it has to be told to rebuild its lists from the changed housing
  // and record.
  w->Update();
  const clips::LibraryClipPtr left = rowOf(w->leftRows(), "IC8");
  ASSERT_TRUE(left);
  EXPECT_EQ(rowText(left, "tName"), KEYS::Get("#m_k_wormzer#"));
  ASSERT_EQ(w->rightRows().size(), 1u);
  EXPECT_EQ(rowText(w->rightRows()[0], "tName"), KEYS::Get("#m_king_wormzer#"));
  EXPECT_EQ(text(*w, "tNoMonsters"), "");
}

TEST_F(BunkerFillingWindowTest, WithoutAJuicerTheRightButtonDiscardsOneAtATime) {
  BUILDING22& b = selected(1);
  b._monsters = {{"C2", 2}};
  auto w = window();
  ASSERT_EQ(w->rightRows().size(), 1u);
  EXPECT_EQ(w->rightRows()[0]->child<Button>("bRemove")->labelKey(), "bunker_btn_remove");
  // The bunker's two are numbers in its record with no live monsters, so a changed count here
  // would mean that discarding had spawned something.
  const std::size_t live = CREATURES::_creatures().size();
  w->BunkerJuiceById("C2");
  EXPECT_EQ(b.numMonsters("C2"), 1);
  w->BunkerJuiceById("C2");
  // A third press with nothing left must not take the count below 0.
  w->BunkerJuiceById("C2");
  EXPECT_EQ(b.numMonsters("C2"), 0);
  EXPECT_EQ(CREATURES::_creatures().size(), live) << "gone, not back to housing";
  EXPECT_EQ(housedCount("C2"), 0);
  EXPECT_TRUE(w->rightRows().empty());
}

TEST_F(BunkerFillingWindowTest, AJuicerTakesOneUnlessItIsUpgradingOrHurtThenItSaysWhy) {
  auto& juicer = building<BFOUNDATION>(BASE::_buildingsAll(), "special", {600, 600}, 9, 1000);
  GLOBAL::_bJuicer() = &juicer;
  BUILDING22& b = selected(1);
  // One ordinary kind and one realm kind: with a juicer in the yard the first offers juicing,
  // while the second can still only be removed.
  b._monsters = {{"C2", 3}, {"IC1", 1}};
  auto w = window();
  ASSERT_EQ(w->rightRows().size(), 2u);
  EXPECT_EQ(rowOf(w->rightRows(), "C2")->child<Button>("bRemove")->labelKey(), "bunker_btn_juice");
  EXPECT_EQ(rowOf(w->rightRows(), "IC1")->child<Button>("bRemove")->labelKey(), "bunker_btn_remove");

  struct Case {
    const char* what;
    std::int64_t upgrade;
    double health;
    const char* key;
  };
  // Each case spoils one condition and keeps the other good: an upgrade running at full health,
  // then no upgrade at 500 of 1000 health.
  for (const Case& c : {Case{"upgrading", 100, 1000, "msg_juicerupgrading"}, Case{"at half health", 0, 500, "msg_juicerdamaged"}}) {
    SCOPED_TRACE(c.what);
    juicer._countdownUpgrade.Set(static_cast<double>(c.upgrade));
    juicer.setHealth(c.health);
    // Boxes from earlier cases stay on the layer, so the check is for one more than before.
    const std::size_t shown = boxes().size();
    w->BunkerJuiceById("C2");
    ASSERT_EQ(boxes().size(), shown + 1);
    EXPECT_EQ(boxText(*boxes().back()), KEYS::Get(c.key));
    EXPECT_EQ(b.numMonsters("C2"), 3) << "the monster stays";
  }
  juicer._countdownUpgrade.Set(0);
  juicer.setHealth(1000);

  // One inside walks to the juicer; with none inside one comes out by the bunker.
  MonsterBase* inside = CREATURES::Spawn("C2", nullptr, "bunker", {0, 0}, 0);
  // The spawned monster must also be counted as dispatched, since juicing it is expected to lower
  // both of these counts along with the record.
  b._monstersDispatched["C2"] = 1;
  b._monstersDispatchedTotal = 1;
  w->BunkerJuiceById("C2");
  EXPECT_EQ(inside->_behaviour, Behaviour::Juice);
  EXPECT_EQ(b.numMonsters("C2"), 2);
  EXPECT_EQ(b._monstersDispatched["C2"], 0);
  EXPECT_EQ(b._monstersDispatchedTotal, 0);
  const std::size_t before = CREATURES::_creatures().size();
  // None is inside now, so a live monster has to be made for the juicer. The record goes from 2 to
  // 1, while the dispatched total, already 0, stays there.
  w->BunkerJuiceById("C2");
  EXPECT_EQ(CREATURES::_creatures().size(), before + 1);
  EXPECT_EQ(b.numMonsters("C2"), 1);
  EXPECT_EQ(b._monstersDispatchedTotal, 0) << "never below 0";

  w->BunkerJuiceById("IC1");
  EXPECT_EQ(b.numMonsters("IC1"), 0) << "a realm kind is removed, not juiced";
  EXPECT_EQ(CREATURES::_creatures().size(), before + 1);
}

TEST_F(BunkerFillingWindowTest, ATabChangeEmptiesTheSelectionAndTheGuideStepsThroughItsPages) {
  for (const char* id : {"C2", "C3", "C4", "C5", "C6", "C7", "C8"}) {
    kind(id, 1, 100);
    housed(id, 1);
  }
  selected(1);
  auto w = window();
  ASSERT_EQ(w->leftRows().size(), 7u);
  ASSERT_GT(w->_scrollerA->scrollRange(), 0);
  // The list is scrolled to its end and a monster chosen first, so the tab change has both a
  // position and a selection to reset.
  w->_scrollerA->ScrollTo(1, true);
  w->SelectAdd("C2");
  EXPECT_TRUE(w->art()->child<Button>("bTransfer")->Enabled());
  EXPECT_TRUE(w->art()->child<Button>("bTransfer")->Highlight());
  w->Switch("special");
  EXPECT_TRUE(w->_selected.empty());
  EXPECT_EQ(w->_scrollerA->fraction(), 0);
  // The button of the open tab is the disabled one; Transfer is disabled too because the selection
  // is empty again.
  EXPECT_FALSE(w->art()->child<Button>("bSpecial")->Enabled());
  EXPECT_TRUE(w->art()->child<Button>("bHousing")->Enabled());
  EXPECT_FALSE(w->art()->child<Button>("bTransfer")->Enabled());

  for (int page = 1; page <= 3; ++page) {
    w->Help();
    EXPECT_EQ(w->art()->currentFrame(), 2);
    EXPECT_EQ(text(*w, "txtGuide"), KEYS::Get("bunker_tut_" + std::to_string(page)));
  }
  // The fourth press goes past the last page: the page number returns to 0 and the art to its
  // first frame, which closes the guide.
  w->Help();
  EXPECT_EQ(w->_guidePage, 0);
  EXPECT_EQ(w->art()->currentFrame(), 1);
}

}  // namespace
}  // namespace qf
