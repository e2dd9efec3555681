// The champion cage in a yard: the champions the yard load makes from the records, a champion
// made from a record (feed time, health, refusals, the records' logs), the cage pointer, the
// refused recycle, no damage, the move that calls the champions home and the open picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/MONSTERBAITER.hpp"
#include "ai/WMATTACK.hpp"
#include "cage_fixture.hpp"
#include "monsters/champions/GuardianRecord.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "progression/QUESTS.hpp"
#include "rendering/GRID.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {
namespace {

using test::CageTest;

// Each test restores a cage, drives one of its methods and reads the outcome from the live
// champions, the yard's and the player's record lists, the messages and the counters. That state
// is global, so a test that needs several yards calls TearDown and SetUp before each new one. The
// order of setup matters: records put into BASE::_guardianData before cage() are what the load
// turns into champions, while records put there afterwards are met only by a later SpawnGuardian.
class ChampionCageTest : public CageTest {};

// The three records take the three ways through the load: a normal basic champion is made, a
// frozen one is passed over without counting a hatch, and type 5 is made beside the basic one.
TEST_F(ChampionCageTest, TheYardLoadMakesTheNormalRecordsChampions) {
  BASE::_guardianData() = {record(1, 3), record(2, 4, GuardianRecord::k_CHAMPION_STATUS_FROZEN), record(5, 2)};
  CHAMPIONCAGE& c = cage();
  EXPECT_EQ(GLOBAL::_bCage(), &c);
  ChampionBase* vedar = CREATURES::_guardian();
  ASSERT_NE(vedar, nullptr);
  EXPECT_EQ(vedar->_type, 1);
  EXPECT_EQ(vedar->_level.Get(), 3);
  // Feeds 2, feed time 9000 and health 5000 are the values record() writes, so the load carries
  // them over instead of starting a fresh feed period.
  EXPECT_EQ(vedar->_feeds.Get(), 2);
  EXPECT_EQ(vedar->_feedTime.Get(), 9000);
  EXPECT_EQ(vedar->health(), 5000);
  EXPECT_EQ(vedar->_behaviour, Behaviour::Pen);
  EXPECT_EQ(vedar->_house, &c);
  EXPECT_NE(CREATURES::getGuardian(5), nullptr) << "the special one beside it";
  EXPECT_EQ(CREATURES::getGuardian(2), nullptr) << "a frozen record stays in the chamber";
  EXPECT_EQ(hatched(1), 1);
  EXPECT_EQ(hatched(2), 0);
  EXPECT_EQ(ACHIEVEMENTS::_stats()["upgrade_champ1"], 0) << "below level 6";
}

// _guardian() answers for the basic champion only, so a yard with nothing but type 5 gives null
// there. The second yard shows that a champion loaded at level 6 counts for the achievement, which
// the level 3 one above did not.
TEST_F(ChampionCageTest, OnlyVodudazOutAndALevelSixChampionAtLoad) {
  BASE::_guardianData() = {record(5, 1)};
  cage();
  EXPECT_EQ(CREATURES::_guardian().get(), nullptr) << "Vodudaz is not the basic champion";
  EXPECT_NE(CREATURES::_vodudaz(), nullptr);

  // A new yard, so that the second load does not meet the first one's cage and champion.
  TearDown();
  SetUp();
  BASE::_guardianData() = {record(3, 6)};
  cage();
  EXPECT_EQ(ACHIEVEMENTS::_stats()["upgrade_champ3"], 1);
}

// SpawnGuardian takes level, feeds, feed time and type in that order. The call here leaves out the
// last two and gets type 1 with a feed time of 1000 + 82800 = 83800.
TEST_F(ChampionCageTest, AChampionMadeInThePen) {
  CHAMPIONCAGE& c = cage({200, 100});
  c.SpawnGuardian(2, 1);
  ChampionBase* g = CREATURES::_guardian();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->_feedTime.Get(), kNow + kFeedPeriod) << "feed time 0: a fresh period";
  EXPECT_EQ(g->health(), fullHealth(1, 2)) << "the default health clamps to full";
  EXPECT_TRUE(g->_friendly);
  // The spawn centre lies within 20 px of the cage on screen; the pen spot is inside the walls.
  const Point centre = GRID::ToISO(g->_targetCenter.x, g->_targetCenter.y, 0);
  EXPECT_LE(std::abs(centre.x - c.x), 20.0);
  EXPECT_LE(std::abs(centre.y - c.y), 20.0);
  // The yard list was empty before the spawn, so this record can only come from the champion
  // itself. It holds the renewed feed time, not the 0 that came in.
  const GuardianRecord* written = guardians::find(BASE::_guardianData(), 1);
  ASSERT_NE(written, nullptr) << "the champion writes its record";
  EXPECT_EQ(written->l.Get(), 2);
  EXPECT_EQ(written->ft, kNow + kFeedPeriod);
}

// The hatch counter goes up even when no champion comes out of the call, so it counts requests
// that reach SpawnGuardian and not live champions.
TEST_F(ChampionCageTest, RefusedChampionsStillCountTheHatch) {
  struct Case {
    const char* what;
    GuardianRecords yard;
    int type;
  };
  const Case cases[] = {
      {"first record frozen", {record(2, 1, GuardianRecord::k_CHAMPION_STATUS_FROZEN)}, 2},
      {"first record juiced", {record(2, 1, GuardianRecord::k_CHAMPION_STATUS_JUICED)}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    CHAMPIONCAGE& c = cage();
    // Set after cage(), so the load has nothing to make and the single hatch counted below belongs
    // to SpawnGuardian.
    BASE::_guardianData() = k.yard;
    c.SpawnGuardian(1, 0, 0, k.type);
    EXPECT_EQ(CREATURES::getGuardian(k.type), nullptr);
    EXPECT_EQ(hatched(k.type), 1);
  }

  // A type already out: the one out stays, no second is made.
  TearDown();
  SetUp();
  CHAMPIONCAGE& c = cage();
  c.SpawnGuardian(2, 0, 0, 1);
  ChampionBase* first = CREATURES::_guardian();
  // Asks for the same type at level 4. The level staying 2 and the list staying at one entry show
  // that the champion out is neither replaced nor raised.
  c.SpawnGuardian(4, 0, 0, 1);
  EXPECT_EQ(CREATURES::_guardian().get(), first);
  EXPECT_EQ(first->_level.Get(), 2);
  EXPECT_EQ(CREATURES::_guardianList().size(), 1u);
}

// A spawn also clears up leftover states: the first record of the type that is not normal gets
// status 0, and that 0 is added to its log. The yard's list is treated this way in both modes, the
// player's list only in build mode.
TEST_F(ChampionCageTest, TheFirstNonNormalRecordsBecomeNormal) {
  struct Case {
    const char* mode;
    const char* playerStatus;  // the player's record after the spawn: status, log
  };
  const Case cases[] = {{"build", "0 0"}, {"view", "2 "}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    TearDown();
    SetUp();
    CHAMPIONCAGE& c = cage();
    GLOBAL::setMode(k.mode);
    GuardianRecordPtr later = record(1, 1, GuardianRecord::k_CHAMPION_STATUS_FROZEN, "0,1");
    // The normal record stands first, so the spawn is not refused. The frozen one behind it is the
    // first that is not normal, and its log grows from "0,1" to "0,1,0".
    BASE::_guardianData() = {record(1, 1), later};
    GuardianRecordPtr mine = record(1, 1, GuardianRecord::k_CHAMPION_STATUS_JUICED);
    GLOBAL::_playerGuardianData() = {mine};
    c.SpawnGuardian(1, 0);
    ASSERT_NE(CREATURES::_guardian().get(), nullptr);
    EXPECT_EQ(later->status, 0);
    EXPECT_EQ(later->log, "0,1,0");
    const GuardianRecord* now = guardians::find(GLOBAL::_playerGuardianData(), 1);
    // Status and log are joined by a space: "0 0" is a record made normal whose empty log became
    // "0", and "2 " is the juiced record untouched with its log still empty.
    EXPECT_EQ(std::to_string(now->status) + " " + now->log, k.playerStatus);
  }
}

TEST_F(ChampionCageTest, TheCagePointerFollowsPlacingAndRecycling) {
  CHAMPIONCAGE& c = cage();
  // Cleared by hand, since the load has already set the pointer and Constructed must be seen to
  // set it by itself.
  GLOBAL::_bCage() = nullptr;
  c.Constructed();
  EXPECT_EQ(GLOBAL::_bCage(), &c);
  c.RecycleC();
  EXPECT_EQ(GLOBAL::_bCage(), nullptr);
}

// Recycle only asks or refuses; the pointer is cleared by RecycleC, as the test above shows. Both
// calls here must therefore leave it in place.
TEST_F(ChampionCageTest, RecyclingWithAChampionOutIsRefused) {
  BASE::_guardianData() = {record(1, 2)};
  CHAMPIONCAGE& c = cage();
  c.Recycle();
  EXPECT_EQ(messages(), std::vector<std::string>{"Move your champions out before recycling the cage."});
  EXPECT_EQ(GLOBAL::_bCage(), &c);

  CREATURES::removeAllGuardians();
  c.Recycle();
  // Messages pile up over the test, so the second call's text is at index 1 behind the refusal.
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_NE(messages()[1], "Move your champions out before recycling the cage.") << "without champions the usual confirmation";
  EXPECT_EQ(GLOBAL::_bCage(), &c) << "nothing is recycled before the player agrees";
}

TEST_F(ChampionCageTest, TheCageTakesNoDamage) {
  for (const char* mode : {"build", "attack"}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    CHAMPIONCAGE& c = cage();
    GLOBAL::setMode(mode);
    const double before = c.health();
    // The return value is the change that was applied, so 0 together with the unchanged health
    // means the whole 5000 was ignored.
    EXPECT_EQ(c.modifyHealth(-5000), 0);
    EXPECT_EQ(c.health(), before);
  }
}

TEST_F(ChampionCageTest, MovingTheCageCallsTheChampionsHome) {
  BASE::_guardianData() = {record(1, 2), record(5, 1)};
  CHAMPIONCAGE& c = cage();
  // Where a taken move leaves the cage.
  c.x = 300;
  c.y = 150;
  c._position = {300, 150};
  // The position fields were only written by hand; ending the move is what sends the champions to
  // the new place.
  c.StopMoveB();
  // Champions keep their target in grid coordinates and the cage its position in screen
  // coordinates, so the expected point is converted first.
  const Point home = PATHING::FromISO(Point{300, 150});
  for (ChampionBase* g : CREATURES::_guardianList()) {
    EXPECT_EQ(g->_behaviour, Behaviour::Cage) << g->_creatureID;
    EXPECT_EQ(g->_targetCenter, home) << g->_creatureID;
  }
  // Without this count the loop above would also pass over an empty list. It covers the basic
  // champion and type 5 together.
  EXPECT_EQ(CREATURES::_guardianList().size(), 2u);
}

// In build mode the open picture needs a raid or a baiter attack; in the other modes listed it
// shows without one. An empty string is a drawn state of its own, while nullopt means that Tick
// drew nothing.
TEST_F(ChampionCageTest, TheOpenPictureOutsideBuildModeOrUnderAttack) {
  struct Case {
    const char* what;
    const char* mode;
    bool raid, baiter, catchup;
    std::optional<std::string> drawn;
  };
  const Case cases[] = {
      {"build", "build", false, false, false, ""},
      {"view", "view", false, false, false, "open"},
      {"attack", "attack", false, false, false, "open"},
      {"build during a raid", "build", true, false, false, "open"},
      {"build during a baiter attack", "build", false, true, false, "open"},
      {"catch-up draws nothing", "view", false, false, true, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    CHAMPIONCAGE& c = cage();
    GLOBAL::setMode(k.mode);
    WMATTACK::_inProgress() = k.raid;
    MONSTERBAITER::_attacking() = k.baiter ? 1 : 0;
    // Setup may have left a state behind, so it is emptied to tell a Tick that draws nothing from
    // one that draws the same state again.
    c._renderState.reset();
    GLOBAL::_catchup() = k.catchup;
    c.Tick(1);
    // Put back at once, so the flag does not reach the next pass through the global state.
    GLOBAL::_catchup() = false;
    EXPECT_EQ(c._renderState, k.drawn);
  }
}

// A feed at level 5 with 14 feeds is the fifteenth and moves the champion to level 6, with feeds
// back at 0 and full health. At level 6 feeds stay 0 and the food bonus and health grow instead.
// The double price applies only there: 2 * 136 = 272 is charged, while the statistic still records
// 136.
TEST_F(ChampionCageTest, FeedingInRadud) {
  struct Case {
    const char* what;
    int level, feeds, foodBonus;
    std::int32_t health;
    bool twice;
    std::int64_t charged, statPrice;
    int wantLevel, wantFeeds, wantBonus;
    double wantHealth;  // < 0: the level's full health
    const char* message;
  };
  const Case cases[] = {
      {"Vedar fully evolves", 5, 14, 0, 1000, false, 136, 136, 6, 0, 0, -1, "Your champion has reached stage 6 and is fully evolved. It is as strong as it gets!"},
      {"double is for the top level only", 3, 0, 0, 1000, true, 75, 75, 3, 1, 0, 1000,
       "Your champion has been fed and is happy. Its next meal is due in 23 hrs 0 min "},
      {"a top-level feed before hunger costs twice", 6, 0, 1, 1000, true, 272, 136, 6, 0, 2, 1000 + 27500,
       "Your champion has been fed and is happy. Its next meal is due in 23 hrs 0 min "},
      {"the bonus stays at 3", 6, 0, 3, 100000, false, 136, 136, 6, 0, 3, 100000 + 50000,
       "Your champion has been fed and is happy. Its next meal is due in 23 hrs 0 min "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    BASE::_credits().Set(1000);
    CHAMPIONCAGE& c = cage();
    // Hunger is 500 seconds away, so each case feeds early. The new feed time is counted from now,
    // giving 83800, and the 500 seconds left are not added.
    c.SpawnGuardian(k.level, k.feeds, kNow + 500, 1, k.health, "", k.foodBonus);
    ChampionBase* g = CREATURES::_guardian();
    ASSERT_NE(g, nullptr);
    c.FeedGuardian("G1", k.level, true, k.twice);
    EXPECT_EQ(purchases(), std::vector<Json>{Json::array({"ifd", k.charged})});
    EXPECT_EQ(g->_level.Get(), k.wantLevel);
    EXPECT_EQ(g->_feeds.Get(), k.wantFeeds);
    EXPECT_EQ(g->_foodBonus.Get(), k.wantBonus);
    EXPECT_EQ(g->health(), k.wantHealth < 0 ? fullHealth(1, k.wantLevel) : k.wantHealth);
    EXPECT_EQ(g->_feedTime.Get(), kNow + kFeedPeriod) << "every feed renews the feed time";
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(), k.message);
    const std::vector<Json> stats = championStats();
    ASSERT_FALSE(stats.empty());
    EXPECT_EQ(stats.back(), Json::array({"feed", k.statPrice}));
    // Only the feed that goes from 5 to 6 raises the achievement. The champions spawned at level 6
    // leave it at 0, unlike one loaded at that level from a record.
    EXPECT_EQ(ACHIEVEMENTS::_stats()["upgrade_champ1"], k.wantLevel == 6 && k.level == 5 ? 1 : 0);
    const GuardianRecord* written = guardians::find(BASE::_guardianData(), 1);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->l.Get(), k.wantLevel) << "the records follow the feed";
  }
}

// A feed at level 3 costs 75 Radud, so 74 is one short. The two refusals in Radud put up no
// message box; the refusal for missing monsters does.
TEST_F(ChampionCageTest, RefusedFeedsChangeNothing) {
  struct Case {
    const char* what;
    double credits;
    bool withRadud;
    bool pendingFirst;
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"too little Radud", 74, true, false, ""},
      {"a purchase still waits", 1000, true, true, ""},
      {"no housed monsters of the list", 1000, false, false, 
       "Your champion is picky: it needs more healthy monsters from your housing before it will eat."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    BASE::_credits().Set(k.credits);
    CHAMPIONCAGE& c = cage();
    c.SpawnGuardian(3, 1, kNow + 500);
    ChampionBase* g = CREATURES::_guardian();
    // A purchase that is still waiting blocks the next one. It is set after the spawn, so the feed
    // is the first call to meet it.
    if (k.pendingFirst) BASE::_pendingPurchase() = PendingPurchase{.itemCode = "IHE", .quantity = 5};
    c.FeedGuardian("G1", 3, k.withRadud);
    EXPECT_EQ(g->_feeds.Get(), 1);
    EXPECT_EQ(g->_feedTime.Get(), kNow + 500);
    // Holds both ways: the waiting purchase is not dropped, and a refused feed does not leave one
    // of its own behind.
    EXPECT_EQ(BASE::_pendingPurchase().has_value(), k.pendingFirst);
    // The first character decides: an empty text stands for no message at all, not for one empty
    // message.
    EXPECT_EQ(messages(), *k.message ? std::vector<std::string>{k.message} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace qf
