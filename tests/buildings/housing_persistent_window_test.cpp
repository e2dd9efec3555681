// The third-generation map's housing window: rows by kind and by bunker, the healing,
// housing and bunker sections, the heal prices, healing with goo or with a Radud top-up,
// partial heals, cancel, finish and heal all, the juice-all offer and juicing only monsters
// that stand on the yard.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "buildings/BUILDING9.hpp"
#include "hatchery_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/MonsterBase.hpp"
#include "rendering/MAP.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "support/popups.hpp"
#include "ui/POPUPS.hpp"
#include "windows/HousingPersistentPopup.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Every test starts on map version 3 with no goo in either purse and 1000 Radud, so the balances
// checked later are exact sums. Tests put stats and monsters in place first and then reach the
// window through row() or window(), which open it when needed.
class PersistentHousingTest : public HatcheryTest {
 protected:
  void SetUp() override {
    HatcheryTest::SetUp();
    showYard();
    MapRoomManager::instance().setMapRoomVersion(3);
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    POPUPS::Setup();
    // Both purses are emptied because a realm kind may pay from the second one. The cap is raised
    // so far that a refund in a test is not cut off by it.
    for (ResourceSet* purse : {&BASE::_resources(), &BASE::_iresources()}) {
      purse->amount(4).Set(0);
      purse->cap(4) = 1e9;
    }
    BASE::_credits().Set(1000);
    room(1000);
  }
  void TearDown() override {
    // The window goes before the base fixture takes the rest down. The map version lives in a
    // singleton that outlasts the test, so it is put back to 1 for the tests that follow.
    HOUSING::Hide();
    MapRoomManager::instance().setMapRoomVersion(1);
    HatcheryTest::TearDown();
  }
  // Replaces the stat with a list of one value. The id must be a known kind, since the result of
  // the find is used without a check.
  static void stat(const std::string& id, const char* name, double value) {
    CREATURELOCKER::state().mainCreatures.find(id)->props[name] = {value};
  }
  // n monsters of the kind, the first `damaged` of them at half health, in the bunker given.
  MonsterData& own(const std::string& id, int n, int damaged = 0, std::uint32_t bunker = 0) {
    // Written for its side effect: indexing makes an upgrade entry for the kind if it has none.
    player->m_upgrades[id];
    for (int i = 0; i < n; ++i) player->addMonster(id);
    MonsterData& kind = *player->monsterListByID(id);
    kind.level(1);
    int hurt = 0;
    // The loop covers the whole kind and not just the n new records, so a second call for the same
    // kind starts counting from its oldest one. Records already in a bunker are passed over and do
    // not use up the damaged count.
    for (CreepInfo& c : kind.m_creeps) {
      if (c.ownerID != 0 || hurt >= damaged) continue;
      c.health(kind.maxHealth() / 2.0);
      ++hurt;
    }
    // Bunkers are assigned after the damage, because the loop above skips records with an owner.
    // In the other order own("C1", 2, 2, 77) would leave both monsters at full health. Only the
    // last n records, the new ones, are moved.
    if (bunker)
      for (int i = kind.numCreeps() - n; i < kind.numCreeps(); ++i) kind.m_creeps[static_cast<std::size_t>(i)].ownerID = bunker;
    return kind;
  }
  // Opens the window on first use and then returns the same one until HOUSING::Hide(). Only the
  // version 3 window passes the cast, so this relies on the map version from SetUp.
  static HousingPersistentPopup& window() {
    if (!HOUSING::_open()) HOUSING::Show();
    auto* w = dynamic_cast<HousingPersistentPopup*>(HOUSING::_housingPopup().get());
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // Looks the row up by key on each call: a kind's id, or "B" followed by the bunker's id, as in
  // "B77".
  static HousingPersistentMonsterBar& row(const std::string& id) {
    auto r = window().rowOf(id);
    EXPECT_NE(r, nullptr) << id;
    return *r;
  }
  static std::string label(const std::shared_ptr<Button>& b) { return b->labelField()->text(); }
  // Children are walked in order and the last match wins, which gives the topmost message when
  // several are stacked. Returns null when there is none, so callers assert on it before use.
  static std::shared_ptr<MESSAGE> lastBox() {
    std::shared_ptr<MESSAGE> found;
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) found = m;
    return found;
  }
  // A level 1 juicer. The juicing tests rely on its yield, 0.6 of a monster's cResource scaled by
  // its health. The running id keeps it apart from other restored buildings.
  BUILDING9& juicer() {
    return dynamic_cast<BUILDING9&>(restore(Json{{"t", 9}, {"id", ++nextId}, {"X", 200}, {"Y", 0}, {"l", 1}}));
  }
  // Dispatches the click on the button itself, with no pointer position or hit test involved.
  static void press(const std::shared_ptr<clips::ButtonClip>& b) {
    Event e(events::kClick);
    b->dispatchEvent(e);
  }
};

// The factor is applied to the 20 Radud and the fraction dropped: 20 x 0.8625 = 17.25 gives 17, 20
// x 1.4375 = 28.75 gives 28, and 20 x 1.15 gives 23.
TEST_F(PersistentHousingTest, TimePricesFollowTheHealFactorAndAreNeverBelowOne) {
  // One monster at half health with 7200 s to heal in full: 3600 s, 20 Radud before the factor.
  stat("C1", "hTime", 7200);
  own("C1", 1, 1);
  player->queueHeal("C1");
  // The keys are compared exactly. A factor outside these three makes at() throw, which fails the
  // test.
  const std::map<double, std::int64_t> expected = {{0.8625, 17}, {1.4375, 28}, {1.15, 23}};
  std::set<double> seen;
  // The factor depends on the player id, so ids are tried until all three factors have turned up.
  // The bound ends the search if one never does, and the size check after the loop then fails.
  for (std::int64_t id = 1; id < 200 && seen.size() < expected.size(); ++id) {
    LOGIN::_playerID() = id;
    const double factor = GLOBAL::ABTestHealingTimeRadudMod();
    if (!seen.insert(factor).second) continue;
    SCOPED_TRACE(factor);
    EXPECT_EQ(row("C1").getTimeCost(), expected.at(factor));
    EXPECT_EQ(row("C1").getTimeCost(true), expected.at(factor));
  }
  EXPECT_EQ(seen.size(), expected.size());
  stat("C1", "hTime", 2);  // a second: still 1
  EXPECT_EQ(row("C1").getTimeCost(), 1);
}

// The minimum price of 1 holds only while there is something to heal. With no health missing, both
// the time price and the goo price are 0.
TEST_F(PersistentHousingTest, AKindAtFullHealthCostsNothingAndCannotBeHealed) {
  own("C1", 2);
  HousingPersistentMonsterBar& r = row("C1");
  EXPECT_EQ(r.healthFill()->scaleX(), 1);
  EXPECT_FALSE(r.bHeal()->Enabled());
  EXPECT_EQ(r.getTimeCost(true), 0);
  EXPECT_EQ(r.getResourceCostInRadud(), 0);
  EXPECT_FALSE(window().bHealAll()->Enabled());
  // Its press does nothing.
  press(r.bHeal());
  EXPECT_TRUE(player->healQueue().empty());
}

// Two monsters at half health cost 600 x 2 x 0.5 = 600, which leaves 400 of the 1000. At a cost of
// 0 the heal takes the same direct path and the purse stays at 1000.
TEST_F(PersistentHousingTest, AHealWithinThePurseIsChargedAndQueuedAtOnceAZeroCostWithoutAMessage) {
  for (double perMonster : {0.0, 600.0}) {
    SCOPED_TRACE(perMonster);
    // The fixture is run again by hand so that the second price starts with an empty queue, a
    // closed window and an untouched roster.
    TearDown();
    SetUp();
    stat("C1", "hResource", perMonster);
    own("C1", 2, 2);
    BASE::_resources().amount(4).Set(1000);
    // Counted before the press, so that the comparison after it shows that no message was added.
    const std::size_t boxes = messages().size();
    press(row("C1").bHeal());
    EXPECT_EQ(messages().size(), boxes);
    EXPECT_EQ(player->healQueue(), std::vector<std::string>{"C1"});
    EXPECT_TRUE(row("C1").inHealMode());
    EXPECT_EQ(BASE::_resources().get(4), 1000 - perMonster);  // half of 2 x per monster
  }
}

// The heal costs 1500 against a purse of 500, so 1000 is missing, priced at 11 Radud. The message
// gives 0 as the number of monsters the goo can pay for, since the only one needs all 1500.
TEST_F(PersistentHousingTest, AThousandShortOffersElevenRadudAndTheTopUpTakesAllTheGoo) {
  stat("C1", "hResource", 3000);
  own("C1", 1, 1);  // 1500 to heal
  BASE::_resources().amount(4).Set(500);
  press(row("C1").bHeal());
  const auto box = lastBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->child<TextField>("tMessage")->text(),
            KEYS::Get("msg_moreresourcesheal2", Json{{"v1", "0"}, {"v2", "1,000"}, {"v3", "11"}}));
  EXPECT_EQ(box->bAction()->label(),
            KEYS::Get("buildoptions_radud", Json{{"v1", 11}}));
  EXPECT_TRUE(std::dynamic_pointer_cast<Button>(box->bAction())->Highlight());
  EXPECT_TRUE(player->healQueue().empty());
  // Accepting takes the 500 that is there and covers the missing 1000 with the purchase. The purse
  // ends at 0, not below it.
  box->Action();
  EXPECT_EQ(BASE::_resources().get(4), 0);
  EXPECT_EQ(player->healQueue(), std::vector<std::string>{"C1"});
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "MHTOPUP");
  EXPECT_EQ(purchase()->quantity, 11);
}

// Calls startHealWithRadud directly, so the checks are shown to sit in that method and not only in
// the message that leads to it.
TEST_F(PersistentHousingTest, TheTopUpWaitsForAPendingPurchaseAndAsksForRadudWhenShort) {
  stat("C1", "hResource", 3000);
  own("C1", 1, 1);
  BASE::_resources().amount(4).Set(500);
  // Short of Radud: the get-Radud window, nothing charged.
  BASE::_credits().Set(5);
  window().startHealWithRadud(row("C1"), 11);
  EXPECT_EQ(popupsOfArt("popup_noradud"), 1);
  EXPECT_EQ(BASE::_resources().get(4), 500);
  EXPECT_TRUE(player->healQueue().empty());
  // A purchase on its way: nothing at all.
  BASE::_credits().Set(100);
  // The 100 Radud set just before would cover the 11, so the pending purchase is the one thing
  // that can stop this call.
  BASE::_pendingPurchase() = PendingPurchase{"FQ", 3, 0, "test"};
  window().startHealWithRadud(row("C1"), 11);
  EXPECT_EQ(BASE::_resources().get(4), 500);
  EXPECT_TRUE(player->healQueue().empty());
}

// Both monsters need 1500 and the purse holds 800. That pays for one at 750, leaves the full heal
// 700 short, and prices the gap at 9 Radud.
TEST_F(PersistentHousingTest, APartialHealMarksWhatTheGooPaysForAndChargesOnlyThat) {
  stat("C1", "hResource", 1500);
  own("C1", 2, 2);  // 750 each
  BASE::_resources().amount(4).Set(800);
  press(row("C1").bHeal());
  const auto box = lastBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->child<TextField>("tMessage")->text(),
            KEYS::Get("msg_moreresourcesheal2", Json{{"v1", "1"}, {"v2", "700"}, {"v3", "9"}}));
  EXPECT_EQ(box->bAction2()->label(),
            KEYS::Get("btn_healmon", Json{{"v1", 1}}));
  // The second button heals what the goo covers: 800 - 750 = 50 is left and one record is queued.
  // No Radud is involved, hence no purchase.
  box->Action2();
  EXPECT_EQ(BASE::_resources().get(4), 50);
  EXPECT_EQ(player->getNumQueuedCreepsByID("C1"), 1);
  EXPECT_TRUE(row("C1").inHealMode());
  EXPECT_FALSE(purchase());
}

// A bunker row cannot be healed in part, so its message has no monster count and the second button
// stays hidden. The purse is empty from SetUp, so the whole price of 2 x 1500 = 3000 counts as
// missing.
TEST_F(PersistentHousingTest, ABunkerRowOffersOnlyTheRadudTopUpAndNoJuice) {
  // With a juicer on the yard, the hidden juice button comes from the row being a bunker and not
  // from a lack of somewhere to juice.
  juicer();
  stat("C1", "hResource", 3000);
  own("C1", 2, 2, 77);
  own("C2", 1);
  HousingPersistentMonsterBar& bunker = row("B77");
  EXPECT_FALSE(bunker.bJuice()->visible());
  EXPECT_EQ(bunker.tName()->text(), KEYS::Get("#b_monsterbunker#"));
  // Its goo is priced like a kind's, and counts in the heal-all price.
  EXPECT_EQ(bunker.getResourceCostInRadud(), GLOBAL::getRadudCostFromResourceAmt(3000));
  EXPECT_GE(window().getAllRadudCost(), bunker.getResourceCostInRadud());
  press(bunker.bHeal());
  const auto box = lastBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->child<TextField>("tMessage")->text(),
            KEYS::Get("msg_moreresourcesheal", Json{{"v1", "3,000"}, {"v2", GLOBAL::FormatNumber(GLOBAL::getRadudCostFromResourceAmt(3000))}}));
  EXPECT_FALSE(box->bAction2()->visible());
}

// Two orders are at work. rowOrder() stays by kind, while the position on screen follows the
// queue, so C2, queued first, is drawn above C1. C4 lives only in the bunker and therefore appears
// as B77 without a row of its own.
TEST_F(PersistentHousingTest, SectionsFollowTheHealQueueAndTheBunkersComeLast) {
  stat("C1", "hTime", 7200);
  stat("C2", "hTime", 7200);
  own("C1", 1, 1);
  own("C2", 1, 1);
  own("C3", 1);
  own("C4", 1, 0, 77);
  player->queueHeal("C2");
  player->queueHeal("C1");
  HousingPersistentPopup& w = window();
  // Kinds by index, then the bunker.
  EXPECT_EQ(w.rowOrder(), (std::vector<std::string>{"C1", "C2", "C3", "B77"}));
  EXPECT_LT(row("C2").y(), row("C1").y());
  EXPECT_LT(row("C1").y(), row("C3").y());
  EXPECT_LT(row("C3").y(), row("B77").y());
  EXPECT_TRUE(w.inList("tTitleHealing")->visible());
  EXPECT_TRUE(w.inList("tTitleBunkers")->visible());
  // Only the head of the queue counts down and shines. The rows behind it show the waiting text.
  EXPECT_EQ(row("C1").tHealStatusText()->text(), KEYS::Get("btn_housing_waiting"));
  EXPECT_EQ(row("C2").tHealStatusText()->text(), GLOBAL::ToTime(row("C2").calcTimeLeft()));
  EXPECT_TRUE(row("C2").m_shine()->visible());
  EXPECT_FALSE(row("C1").m_shine()->visible());
  // The head row's cancel: back to normal and the queue keeps the other.
  press(row("C2").bCancel());
  EXPECT_EQ(player->healQueue(), std::vector<std::string>{"C1"});
  EXPECT_FALSE(row("C2").inHealMode());
  // With C2 gone C1 has become the head, so its status changes from waiting to a time.
  EXPECT_EQ(row("C1").tHealStatusText()->text(), GLOBAL::ToTime(row("C1").calcTimeLeft()));
}

// The heal costs 600 x 2 x 0.5 = 600, taking 1000 to 400, and the cancel gives the same 600 back.
// The save in between is read into a second player, so the one behind the window is not disturbed.
TEST_F(PersistentHousingTest, CancelRefundsTheQueuedGooAndTheQueueSurvivesASave) {
  stat("C1", "hResource", 600);
  own("C1", 2, 2);
  BASE::_resources().amount(4).Set(1000);
  press(row("C1").bHeal());
  EXPECT_EQ(BASE::_resources().get(4), 400);
  // Saved and read back, the queue is there.
  const Json saved = player->exportMonsters();
  Player reread;
  // As in own(), the upgrade entry is made first, here before the saved monsters are read in.
  reread.m_upgrades["C1"];
  reread.fillMonsterData(saved);
  EXPECT_EQ(reread.healQueue(), std::vector<std::string>{"C1"});
  press(row("C1").bCancel());
  EXPECT_EQ(BASE::_resources().get(4), 1000);
  EXPECT_TRUE(player->healQueue().empty());
  EXPECT_FALSE(row("C1").inHealMode());
}

TEST_F(PersistentHousingTest, FinishAndHealAllPayTheirTimeAndHeal) {
  stat("C1", "hTime", 7200);
  stat("C2", "hTime", 7200);
  own("C1", 1, 1);
  own("C2", 1, 1);
  player->queueHeal("C1");
  // The price is read before the press, because afterwards nothing is left to heal and the figure
  // could not be compared with the purchase.
  const std::int64_t finish = row("C1").getTimeCost();
  press(row("C1").bFinish());
  EXPECT_EQ(player->curHealthByID("C1"), player->totalHealthByID("C1"));
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "HSM");
  EXPECT_EQ(purchase()->quantity, finish);
  // The next refresh puts the row back to normal.
  window().Update();
  EXPECT_FALSE(row("C1").inHealMode());
  // A purchase may be waiting in either of two places. Both are cleared, since a pending one holds
  // up further spending and would also be mistaken for the purchase of the heal-all.
  BASE::_pendingPurchase() = std::nullopt;
  BASE::state().saveInFlight.purchase = std::nullopt;
  // C1 is whole by now, so this price is for C2 alone, which was never queued: heal-all does not
  // need a kind to be in the queue.
  const std::int64_t all = window().getAllRadudCost();
  EXPECT_GT(all, 0);
  EXPECT_EQ(label(window().bHealAll()), KEYS::Get("btn_housing_heal_all", Json{{"v1", all}}));
  press(window().bHealAll());
  EXPECT_EQ(player->curHealthByID("C2"), player->totalHealthByID("C2"));
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "HAM");
  EXPECT_EQ(purchase()->quantity, all);
}

// The offer counts picks of one kind in a row, not picks in total. C1 has been picked eight times
// when the run stands at four, and there is still no offer.
TEST_F(PersistentHousingTest, TheFifthPickOfAKindOffersToJuiceThemAllOnceARun) {
  juicer();
  // Twelve is enough for the ten picks of C1 made before the clear, so the kind does not run out
  // while the run is being counted.
  own("C1", 12);
  own("C2", 2);
  HousingPersistentPopup& w = window();
  for (int i = 0; i < 4; ++i) w.juicerAdd("C1");
  w.juicerAdd("C2");  // another kind: the run starts again
  for (int i = 0; i < 4; ++i) w.juicerAdd("C1");
  EXPECT_EQ(popupsOfArt(PersistantJuiceAllPopup::kArt), 0);
  EXPECT_EQ(w.m_JuiceAllPopup, nullptr);
  w.juicerAdd("C1");  // the fifth of this run
  ASSERT_NE(w.m_JuiceAllPopup, nullptr);
  EXPECT_EQ(w.m_JuiceAllPopup->m_nTotalCreeps, 12);
  // Declined: no new offer in this run.
  press(w.m_JuiceAllPopup->btnCancel());
  EXPECT_EQ(w.m_JuiceAllPopup, nullptr);
  w.juicerAdd("C1");
  EXPECT_EQ(w.m_JuiceAllPopup, nullptr);
  // A clear ends the run; five more make the offer, and accepting picks all twelve.
  w.selectNone();
  for (int i = 0; i < 5; ++i) w.juicerAdd("C1");
  ASSERT_NE(w.m_JuiceAllPopup, nullptr);
  press(w.m_JuiceAllPopup->btnJuice());
  // Accepting sets the pick to the full count and does not add to the five already made. With
  // nothing left to pick, the row's juice button goes off, and the run is forgotten.
  EXPECT_EQ(w._juiceList.at("C1"), 12);
  EXPECT_FALSE(row("C1").bJuice()->Enabled());
  EXPECT_EQ(w.m_strLastSelectedJuiced, "");
}

// The two refusals have their own messages, and neither leaves an entry in the juice list. The
// window is closed in between, so the second half works with a newly opened one.
TEST_F(PersistentHousingTest, JuiceRefusalsAndTheDisabledButtonLeaveThePickAlone) {
  own("C1", 2);
  window().juicerAdd("C1");
  EXPECT_EQ(messages().back(), KEYS::Get("msg_nojuicer"));
  EXPECT_TRUE(window()._juiceList.empty());
  HOUSING::Hide();
  BUILDING9& j = juicer();
  j._countdownUpgrade.Set(30);
  window().juicerAdd("C1");
  EXPECT_EQ(messages().back(), KEYS::Get("msg_juicerupgrading"));
  EXPECT_TRUE(window()._juiceList.empty());
  const std::size_t boxes = messages().size();
  // Called directly and not through the button, so it is the method that declines to ask when
  // nothing is picked.
  window().juiceCheck();  // disabled: no confirmation
  EXPECT_EQ(messages().size(), boxes);
}

TEST_F(PersistentHousingTest, JuicingTakesOnlyMonstersOnTheYardAndTheMessageTotalsThem) {
  juicer();
  stat("C1", "cResource", 1000);
  MonsterData& kind = own("C1", 2);
  // The first record is the healthier and has no monster; the second, at half, stands here.
  kind.m_creeps[1].health(kind.maxHealth() / 2.0);
  MonsterBase* live = CREATURES::Spawn("C1", MAP::_BUILDINGTOPS(), "pen", {0, 100}, 0);
  ASSERT_NE(live, nullptr);
  // This link from record to live monster is what makes the record count for juicing. The first
  // record has none and is passed over, even though it comes first by health.
  kind.m_creeps[1].self = live;
  HousingPersistentPopup& w = window();
  w.juicerAdd("C1");
  EXPECT_EQ(w.juiceTotals().count, 1);
  EXPECT_EQ(w.juiceTotals().goo, 300);  // 1000 x half x 0.6
  w.juiceCheck();
  EXPECT_EQ(messages().back(), KEYS::Get("msg_juicegoo", Json{{"v1", 1}, {"v2", "300"}}));
  lastBox()->Action();
  EXPECT_TRUE(HOUSING::_open());
  // The juiced record leaves the roster at once, and the one left is the record without a monster.
  // The live monster stays in play and changes its behaviour to Juice.
  ASSERT_EQ(kind.numCreeps(), 1);
  EXPECT_EQ(kind.m_creeps[0].self.get(), nullptr);
  EXPECT_EQ(live->_behaviour, Behaviour::Juice);
  EXPECT_TRUE(w._juiceList.empty());
}

// Calls juice() without the confirmation. C1 drops to no monsters and loses its row, while C2
// shows that the other rows stay.
TEST_F(PersistentHousingTest, JuicingAKindWholeRemovesItsRow) {
  juicer();
  own("C2", 1);
  MonsterData& kind = own("C1", 1);
  MonsterBase* live = CREATURES::Spawn("C1", MAP::_BUILDINGTOPS(), "pen", {0, 100}, 0);
  kind.m_creeps[0].self = live;
  HousingPersistentPopup& w = window();
  w.juicerAdd("C1");
  w.juice();
  EXPECT_EQ(w.rowOf("C1"), nullptr);
  EXPECT_NE(w.rowOf("C2"), nullptr);
}

// The one damaged monster costs 1000 x 0.5 = 500, taking the realm purse from 600 to 100. The
// yard's own purse stays at the 0 set in SetUp.
TEST_F(PersistentHousingTest, ARealmKindOnTheSurfaceHealsFromTheRealmPurseAndJuicesToMagma) {
  juicer();
  stat("IC1", "hResource", 1000);
  stat("IC1", "cResource", 1000);
  MonsterData& kind = own("IC1", 2, 1);  // 500 to heal
  BASE::_iresources().amount(4).Set(600);
  press(row("IC1").bHeal());
  EXPECT_EQ(BASE::_iresources().get(4), 100);
  EXPECT_EQ(BASE::_resources().get(4), 0);
  EXPECT_EQ(player->healQueue(), std::vector<std::string>{"IC1"});
  // The healthy one stands on the yard: 1000 x 0.6 of magma, no goo.
  MonsterBase* live = CREATURES::Spawn("IC1", MAP::_BUILDINGTOPS(), "pen", {0, 100}, 0);
  ASSERT_NE(live, nullptr);
  // own() damages the first records, so index 1 is the one at full health.
  kind.m_creeps[1].self = live;
  HousingPersistentPopup& w = window();
  w.juicerAdd("IC1");
  EXPECT_EQ(w.juiceTotals().magma, 600);
  EXPECT_EQ(w.juiceTotals().goo, 0);
  w.juiceCheck();
  EXPECT_EQ(messages().back(), KEYS::Get("msg_juicemagma", Json{{"v1", 1}, {"v2", "600"}}));
  EXPECT_TRUE(w.bTransfer()->visible());
}

TEST_F(PersistentHousingTest, OnARealmYardTheAscendButtonIsHiddenAndTheYardsOwnPursePays) {
  // Set before the window is first opened, so the title and the button are built for a realm yard.
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  stat("IC1", "hResource", 1000);
  own("IC1", 1, 1);
  BASE::_resources().amount(4).Set(600);
  HousingPersistentPopup& w = window();
  EXPECT_FALSE(w.bTransfer()->visible());
  EXPECT_EQ(w.title_txt()->text(), KEYS::Get("mhi_title"));
  // The same kind now costs the yard's own purse 500, 600 down to 100, where on the surface it was
  // the realm purse that paid.
  press(row("IC1").bHeal());
  EXPECT_EQ(BASE::_resources().get(4), 100);
}

}  // namespace
}  // namespace qf::test
