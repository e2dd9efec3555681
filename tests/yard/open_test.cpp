// Opening the yard after the catch-up: the switches, the first save, the HUD, the damaged and
// injured windows, and the repair and heal helpers behind them.
#include "store/STORE.hpp"
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "ai/WMATTACK.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "player/Player.hpp"
#include "open_fixture.hpp"
#include "platform/text/text_field.hpp"
#include "shell/LOGIN.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/english.hpp"
#include "ui/UI2.hpp"
#include "yard/OpenNeighbours.hpp"
#include "support/popups.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Plants a small yard as raw building and health records, builds it, then broadcasts frames until
// the catch-up flag drops and looks at what the opening left behind. The records have to be in
// place before the build, and building countdowns can be set only between the build and the
// opening frame, so some tests spell out those steps instead of calling the short helper. Windows
// are first found in the popup queue, then brought on screen when a test has to press a button or
// read drawn text. Tests that loop over cases reset the game context and run the setup again, so
// nothing queued by one case is counted in the next.
class OpenTest : public test::OpenYardTest {
 protected:
  // A small yard of a town hall and `walls` wooden blocks, the first `damaged` of them at 1 health.
  void yard(int walls, int damaged) {
    Json records = Json::object();
    // A town hall of the top level: the town-hall limits keep every wall.
    records["0"] = Json{{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", 10}};
    // Lays the walls out in rows of 30, 20 units apart, so no two share a place: wall 1 stands at
    // (120, 100), wall 30 at (100, 120) and wall 31 at (120, 120).
    for (int i = 1; i <= walls; ++i)
      records[std::to_string(i)] =
          Json{{"id", i}, {"t", 17}, {"X", 100 + 20 * (i % 30)}, {"Y", 100 + 20 * (i / 30)}};
    BASE::_buildingData() = records;
    Json health = Json::object();
    // Keyed by building id, as the records are. The hall and the remaining walls get no entry, and
    // `damaged` must not exceed `walls`, or entries would name ids that have no building.
    for (int i = 1; i <= damaged; ++i) health[std::to_string(i)] = 1;
    BASE::_buildingHealthData() = health;
  }
  void open() {
    // Last simulated and current time are equal, so there is no offline span to catch up and a
    // single frame is expected to open the yard.
    offline(7000, 7000);
    BASE::Build();
    // A fatal assertion in a helper leaves just the helper, so the calling test still runs its own
    // checks after a failure here.
    ASSERT_EQ(framesUntilOpen(), 1);
  }
  // A kind whose injured monsters cost `cost` goo to heal in all, spread over `injured`
  // housed records (health and heal cost 2^17, so each costs its missing health exactly).
  static void injure(const std::string& id, double cost, int injured) {
    CreatureRow row;
    row.props = {{"health", {131072}}, {"hResource", {131072}}, {"hTime", {10}}};
    CREATURELOCKER::_mainCreatures().put(id, row);
    // An existing player is kept, so two calls with different ids add up to one player with both
    // kinds injured.
    if (!GLOBAL::player()) GLOBAL::player() = std::make_shared<Player>();
    Player& player = *GLOBAL::player();
    player.m_upgrades[id] = AcademyRecord{};
    // Earlier records of this kind are dropped from both the index and the list, so calling again
    // for the same id starts from none instead of adding to the last round.
    player.m_monsterIndexList.erase(id);
    player.m_monsterList.erase(std::remove_if(player.m_monsterList.begin(), player.m_monsterList.end(),
                                              [&](const MonsterData& e) { return e.m_creatureID == id; }),
                               player.m_monsterList.end());
    for (int i = 0; i < injured; ++i) player.addMonster(id);
    // Splits the cost evenly: 300 over 4 monsters takes 75 from each and leaves 130997 health. The
    // division is done in doubles, so nothing is truncated.
    for (CreepInfo& c : player.monsterListByID(id)->m_creeps) c.health(131072 - cost / injured);
  }
  static bool healQueued(const std::string& id) { return GLOBAL::player()->checkQueued(id); }
  // Each match overwrites the one before, so the result is the last message among the top layer's
  // children, or null when there is none.
  static std::shared_ptr<MESSAGE> lastMessage() {
    std::shared_ptr<MESSAGE> found;
    for (const auto& c : GLOBAL::_layerTop()->children())
      if (auto m = std::dynamic_pointer_cast<MESSAGE>(c)) found = m;
    return found;
  }
};

TEST_F(OpenTest, TheOpenedYardRendersTakesTheClocksAndAsksForItsFirstSave) {
  yard(2, 0);
  open();
  EXPECT_TRUE(GLOBAL::_render());
  EXPECT_FALSE(GLOBAL::_catchup());
  EXPECT_FALSE(BASE::_loading());
  EXPECT_FALSE(BASE::processing());
  EXPECT_EQ(BASE::_loadTime(), 7000);
  EXPECT_EQ(BASE::_lastSaved(), 7000);
  // Unequal counters mean that a save is due.
  EXPECT_NE(BASE::_saveCounterA(), BASE::_saveCounterB());
  EXPECT_TRUE(UI2::_showBottom());
  EXPECT_TRUE(queued("damaged").empty());
}

TEST_F(OpenTest, DamagedBuildingsQueueTheDamagedWindowAndManyTryTheCatapultOffer) {
  // 30 and 31 sit on either side of the limit: the offer is tried above 30 damaged buildings, not
  // at 30. The yard has 31 walls in every case, so the damage alone differs.
  for (const auto& [damaged, offer] :
       std::vector<std::tuple<int, bool>>{{31, true}, {30, false}, {3, false}}) {
    SCOPED_TRACE(damaged);
    GameContext::reset();
    SetUp();
    yard(31, damaged);
    // Recording has to be on before the yard opens, because the offer is tried during the opening.
    CallTrace::state().on = true;
    open();
    auto windows = queued("damaged");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NE(windows[0]->text.find(std::to_string(damaged)), std::string::npos) << windows[0]->text;
    const auto& calls = CallTrace::state().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "MARKETING.Show catapult"), offer ? 1 : 0);
  }
}

TEST_F(OpenTest, RepairAllStartsTheRepairOfEveryDamagedBuilding) {
  yard(4, 2);
  open();
  auto windows = queued("damaged");
  ASSERT_EQ(windows.size(), 1u);
  // The window is only queued so far; it has to be the one on screen before its button can be
  // pressed.
  ASSERT_TRUE(onScreen(windows[0])) << "the damaged window is drawn";
  ASSERT_TRUE(screen().pressText(windows[0]->buttons[0].label));
  // Covers the untouched buildings too: walls 1 and 2 must be repairing, while the hall and walls
  // 3 and 4 must not.
  for (BFOUNDATION* b : yardBuildings())
    EXPECT_EQ(b->_repairing, b->health() < b->maxHealth() ? 1 : 0) << b->_id;
  EXPECT_NE(POPUPS::currentWindow(), windows[0]) << "the window closes";
  EXPECT_FALSE(screen().draws(*windows[0])) << "nothing of it is left to press";
  EXPECT_TRUE(STORE::state().opened.empty());
}

// "Repair instantly" is bought in the store: the damaged window offers it only in a yard where
// a general store stands (elsewhere its press only answered "Build a store first!").
TEST_F(OpenTest, TheDamagedWindowOffersRepairInstantlyOnlyWhereAStoreStands) {
  for (const bool withStore : {false, true}) {
    SCOPED_TRACE(withStore ? "a store stands" : "no store");
    GameContext::reset();
    SetUp();
    yard(4, 2);
    // Added after yard(), which replaces the whole table, and before open(), which builds from it.
    // Id 9 is clear of the walls' ids 1 to 4.
    if (withStore) BASE::_buildingData()["9"] = Json{{"id", 9}, {"t", 12}, {"X", -300}, {"Y", 300}, {"l", 1}};
    open();
    auto windows = queued("damaged");
    ASSERT_EQ(windows.size(), 1u);
    std::vector<std::string> offered;
    for (const auto& b : windows[0]->buttons) offered.push_back(b.label);
    std::vector<std::string> expected{test::english("pop_damaged_repairall_btn")};
    if (withStore) expected.push_back(test::english("pop_damaged_repairnow_btn"));
    // Comparing the full list also checks the order of the buttons and that there are no others.
    EXPECT_EQ(offered, expected);
  }
}

TEST_F(OpenTest, ARaidInProgressShowsNoDamagedWindowAndNoBars) {
  yard(2, 2);
  // Both walls are damaged, so it is the raid, not a lack of damage, that keeps the window away.
  WMATTACK::_inProgress() = true;
  open();
  EXPECT_TRUE(queued("damaged").empty());
  EXPECT_FALSE(UI2::_showBottom());
}

TEST_F(OpenTest, InjuredMonstersQueueTheInjuredWindowWhoseFirstButtonStartsTheHeal) {
  injure("C1", 300, 4);
  give(4, 1000, 10000);
  yard(1, 0);
  open();
  auto windows = queued("injured");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_NE(windows[0]->text.find('4'), std::string::npos) << windows[0]->text;
  ASSERT_TRUE(onScreen(windows[0])) << "the injured window is drawn";
  ASSERT_TRUE(screen().pressText(windows[0]->buttons[0].label));
  // 1000 goo less the 300 that the four injured monsters cost together.
  EXPECT_EQ(BASE::_resources().get(4), 700);
  EXPECT_TRUE(healQueued("C1"));
  EXPECT_EQ(GLOBAL::player()->getNumQueuedCreepsByID("C1"), 4);
}

TEST_F(OpenTest, AHelperIsToldHowManyBuildingsStillWaitForHelp) {
  constexpr std::int64_t kVisitor = 77;
  // Under work, already helped, and the text expected. Three under work with one helped leaves 2
  // for the plural text, two helped leaves one and the singular text, and three helped leaves
  // nothing to say. A yard with no work at all gets a message of its own.
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {3, 1, test::english("base_pleasehelpx", {{"v1", "2"}})},
      {3, 2, test::english("base_pleasehelp")},
      {3, 3, ""},
      {0, 0, test::english("base_nohelpneeded")}};
  for (const auto& [underWork, helped, said] : cases) {
    SCOPED_TRACE(std::to_string(underWork) + " " + std::to_string(helped));
    GameContext::reset();
    SetUp();
    GLOBAL::setMode("help");
    LOGIN::_playerID() = kVisitor;
    yard(3, 0);
    offline(7000, 7000);
    // Build is called directly here because the countdowns below need buildings that exist, yet
    // must be set before the frame that opens the yard and counts them.
    BASE::Build();
    for (int i = 1; i <= underWork; ++i) {
      BFOUNDATION* b = BASE::getBuildingByID(static_cast<std::uint32_t>(i));
      ASSERT_TRUE(b);
      b->_countdownUpgrade.Set(500);
      // A building counts as helped when this visitor's id is in its help list.
      if (i <= helped) b->_helpList = {kVisitor};
    }
    ASSERT_EQ(framesUntilOpen(), 1);
    auto box = lastMessage();
    if (said.empty()) {
      EXPECT_FALSE(box);
    } else {
      ASSERT_TRUE(box);
      EXPECT_EQ(box->child<TextField>("tMessage")->text(), said);
    }
  }
}

TEST_F(OpenTest, AVisitorWarnsOfADamagedYardAtMostOnceADay) {
  // The day is reached at exactly 24 hours: a last warning at 113600 allows a new one at 200000,
  // while one at 117200, 23 hours back, does not.
  for (const auto& [hoursAgo, warns] : std::vector<std::tuple<int, bool>>{{23, false}, {24, true}}) {
    SCOPED_TRACE(hoursAgo);
    GameContext::reset();
    SetUp();
    GLOBAL::setMode("help");
    yard(2, 1);
    offline(200000, 200000);
    BASE::Build();
    BASE::_damagedBaseWarnTime() = 200000 - hoursAgo * 3600;
    ASSERT_EQ(framesUntilOpen(), 1);
    EXPECT_EQ(queued("damagedvisit").size(), warns ? 1u : 0u);
    EXPECT_TRUE(queued("damaged").empty());  // the owner's repair window is for build mode only
  }
}

// Another player's name that reads as markup is drawn as the player typed it, in the loot
// window of a raid seen at home and in the damaged-yard window of a visit.
TEST_F(OpenTest, AMarkupNameIsDrawnAsTextInTheLootAndDamagedYardWindows) {
  const std::string name = "<b>Bo</b> & <font size=\"40\">Co";
  struct Case {
    const char* kind;
    const char* mode;
    int damaged;
  } cases[] = {{"loot", "build", 0}, {"damagedvisit", "help", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    GameContext::reset();
    SetUp();
    GLOBAL::setMode(c.mode);
    BASE::_ownerName() = name;
    // The name is planted both as the yard's owner and inside the loot, so each window finds it in
    // whichever place it reads.
    BASE::_tempLoot() = Json{{"r1", 300}, {"name", name}};
    yard(2, c.damaged);
    offline(200000, 200000);
    BASE::Build();
    ASSERT_EQ(framesUntilOpen(), 1);
    auto windows = queued(c.kind);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_TRUE(onScreen(windows[0]));
    // Searches the drawn text for the raw characters. If the name were taken as markup, its tags
    // would vanish from the text and the search would fail.
    const auto drawn = screen().findTextContaining(name);
    ASSERT_TRUE(drawn) << "the name as typed is not drawn: " << windows[0]->text;
    EXPECT_TRUE(test::ScreenPlayer::seen(*drawn));
  }
}

// --- the helpers ---

TEST_F(OpenTest, RepairToAShareHoldsTheFractionWithinZeroAndOne) {
  yard(1, 1);
  open();
  BFOUNDATION* wall = BASE::getBuildingByID(1);
  ASSERT_TRUE(wall);
  const double full = wall->maxHealth();
  // With more than 4 health, half is over 2 away from both 1 and full, so the tolerance of 1 below
  // cannot confuse the three results.
  ASSERT_GT(full, 4);
  // A share of -0.2 counts as 0 and leaves the wall at 1 health; 1.5 counts as 1 and stops at full
  // health.
  for (const auto& [fraction, expected] :
       std::vector<std::tuple<double, double>>{{-0.2, 1}, {0.5, full * 0.5}, {1.5, full}}) {
    SCOPED_TRACE(fraction);
    wall->setHealth(1);
    BASE::repairAllBuildingsToMinimumPercentage(fraction);
    EXPECT_NEAR(wall->health(), expected, 1);
  }
  EXPECT_EQ(wall->_repairing, 0);
}

// Starts each test from an opened, undamaged yard with 50 credits. Monsters are injured after the
// opening, so the heal is started by the helper and not from a queued window.
class HealTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    yard(1, 0);
    open();
    BASE::_credits().Set(50);
    BASE::_saving() = true;  // no save goes out: a recorded purchase stays readable
  }
  // Runs the heal and accepts the shortfall message; the message, or none.
  std::shared_ptr<MESSAGE> healAndAccept() {
    BASE::startHealAllHelper();
    auto box = lastMessage();
    // No message appears when the goo covers the whole cost, so there may be nothing to accept.
    if (box) box->Action();
    return box;
  }
};

TEST_F(HealTest, AShortfallIsPaidInRadudAfterTheGooThereIs) {
  injure("C1", 300, 2);
  give(4, 100, 10000);
  auto box = healAndAccept();
  ASSERT_TRUE(box);
  EXPECT_EQ(BASE::_resources().get(4), 0);
  EXPECT_TRUE(healQueued("C1"));
  ASSERT_TRUE(BASE::_pendingPurchase());
  // The cost is 300 and 100 goo is there, so the missing 200 is what the 6 credits pay for.
  EXPECT_EQ(BASE::_pendingPurchase()->quantity, 6);
}

TEST_F(HealTest, TheRadudPriceGrowsWithTheShortfall) {
  // The price rises far more slowly than the shortfall: 2 missing goo costs 1, 200 costs 6 and
  // 20000 costs 32.
  for (const auto& [goo, cost, price] :
       std::vector<std::tuple<double, double, std::int64_t>>{{100, 300, 6}, {0, 2, 1}, {0, 20000, 32}}) {
    SCOPED_TRACE(cost);
    injure("C1", cost, 1);
    give(4, goo, 100000);
    // A purchase left from the last round would make accepting do nothing, so it is cleared first.
    BASE::_pendingPurchase().reset();
    BASE::_credits().Set(1000);
    healAndAccept();
    ASSERT_TRUE(BASE::_pendingPurchase());
    EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "MHTOPUP");
    EXPECT_EQ(BASE::_pendingPurchase()->quantity, price);
  }
}

TEST_F(HealTest, APriceAboveTheBalanceOpensTheGetRadudWindowAndChargesNothing) {
  injure("C1", 300, 2);
  give(4, 100, 10000);
  // One credit below the price of 6 for the missing 200 goo.
  BASE::_credits().Set(5);
  healAndAccept();
  EXPECT_EQ(test::popupsOfArt("popup_noradud"), 1);
  EXPECT_EQ(BASE::_resources().get(4), 100);
  EXPECT_FALSE(healQueued("C1"));
}

TEST_F(HealTest, APendingPurchaseMakesAcceptingDoNothing) {
  injure("C1", 300, 2);
  give(4, 100, 10000);
  BASE::_pendingPurchase() = PendingPurchase{"FIX", 1, 0, "store", false};
  healAndAccept();
  EXPECT_EQ(BASE::_resources().get(4), 100);
  EXPECT_FALSE(healQueued("C1"));
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "FIX");
}

TEST_F(HealTest, GooSpentBeforeAcceptingHealsNothingAndBuysNothing) {
  injure("C1", 300, 2);
  give(4, 100, 10000);
  BASE::startHealAllHelper();
  auto box = lastMessage();
  ASSERT_TRUE(box);
  // The message was made for a shortfall of 200, which has now grown to 260, so accepting must not
  // go through on the old figures.
  BASE::_resources().amount(4).Set(40);  // spent elsewhere while the message was up
  box->Action();
  EXPECT_EQ(BASE::_resources().get(4), 40);
  EXPECT_FALSE(healQueued("C1"));
  EXPECT_FALSE(BASE::_pendingPurchase());
}

TEST_F(HealTest, AshdeepMonstersOnTheSurfacePayFromTheAshdeepSet) {
  injure("C1", 50, 1);
  injure("IC2", 80, 1);
  give(4, 100, 10000);
  // Each set can pay for its own monsters, 50 and 80 out of 100, but neither could pay the 130
  // together. The absence of a shortfall message therefore shows that the costs were split.
  BASE::_iresources().amount(4).Set(100);
  BASE::startHealAllHelper();
  EXPECT_FALSE(lastMessage());
  EXPECT_EQ(BASE::_resources().get(4), 50);
  EXPECT_EQ(BASE::_iresources().get(4), 20);
  EXPECT_TRUE(healQueued("C1"));
  EXPECT_TRUE(healQueued("IC2"));
}

TEST_F(HealTest, HealNowOpensTheStoreOnTheHealItem) {
  // The window the button sits in.
  if (!POPUPS::currentWindow()) POPUPS::Push(test::drawnWindow());
  // Kept so that the last check can tell whether this same window has gone.
  const DisplayObjectPtr shown = POPUPS::currentWindow();
  ASSERT_TRUE(shown);
  BASE::yardType() = EnumYardType::OUTPOST;  // the store opens without a store building
  BASE::healRadudNowHelper();
  ASSERT_EQ(STORE::state().opened.size(), 1u);
  EXPECT_EQ(STORE::state().opened[0].codes, std::vector<std::string>{"HAMS"});
  EXPECT_NE(POPUPS::currentWindow(), shown) << "the window closes";
}

}  // namespace
}  // namespace qf
