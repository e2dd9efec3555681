// Feeding the champion with housed monsters (who walks to it, who comes out of the housing,
// what the roster keeps) and the instant evolution for Radud.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "cage_fixture.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/stage.hpp"
#include "rendering/MAP.hpp"

namespace qf {
namespace {

using test::CageTest;

// Food is kept in two places, the player's roster counts and the live monsters in the yard, and a
// feed has to keep both in step. The tests fill the roster with housed, put walkers into the yard
// with walking, call FeedGuardian and compare both sides through inRoster and live. The last tests
// turn to EvolveGuardian, which pays Radud to skip the feeds still missing at the present level.
class ChampionFeedTest : public CageTest {
 protected:
  // The three kinds used as food get the same simple stats. They are written here so that a test
  // which rebuilds its yard has them again.
  void SetUp() override {
    CageTest::SetUp();
    for (const char* id : {"C1", "C2", "C6"})
      row(id, {{"health", 1000}, {"damage", 10}, {"speed", 1}, {"range", 1}});
  }
  // Healthy monsters of the kind in the player's housing.
  static void housed(const std::string& id, int n) {
    // Only the roster grows; monsters that are to be seen walking are spawned separately.
    for (int i = 0; i < n; ++i) GLOBAL::player()->addMonster(id);
  }
  // A kind the player has no entry for gives null, which reads as 0.
  static int inRoster(const std::string& id) {
    const MonsterData* owned = GLOBAL::player()->monsterListByID(id);
    return owned ? owned->numCreeps() : 0;
  }
  // The yard's live monsters of the kind, by behaviour.
  static std::map<Behaviour, int> live(const std::string& id) {
    // Counts by behaviour, so asking for one that no monster has gives 0. Empty slots in the
    // creature list are skipped.
    std::map<Behaviour, int> out;
    for (const auto& [n, m] : CREATURES::_creatures())
      if (m && m->_creatureID == id) ++out[m->_behaviour.kind()];
    return out;
  }
  static MonsterBase& walking(const std::string& id, const char* behaviour, Point at) {
    return *CREATURES::Spawn(id, MAP::_BUILDINGTOPS(), behaviour, at, 0);
  }
  // The message boxes as drawn on a stage of their own, kept in the shots folder.
  static void keepMessageShot(const std::string& name) {
    auto stage = std::make_shared<Stage>();
    stage->setColor(0x1F3F5F);
    stage->addChild(GLOBAL::_layerTop());
    stage->invalidate();
    const Bytes png = encodePng(stage->render());
    std::filesystem::create_directories(QF_SHOTS_DIR);
    // Opened in binary mode, because a text stream may change line-end bytes and spoil the
    // picture.
    std::ofstream(std::filesystem::path(QF_SHOTS_DIR) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Takes the shared layer off again before the local stage goes out of scope.
    GLOBAL::_layerTop()->removeFromParent();
  }
};

// The meal is ten C2 and five C6. Three C6 are strolling and are sent to the cage, so only two
// more come out of the housing, yet all five leave the roster. The one already on its way to feed
// and the one bound for the juicer do not count towards the five.
TEST_F(ChampionFeedTest, TheWalkingAreEatenFirstAndTheRestComeOutOfTheHousing) {
  CHAMPIONCAGE& c = cage();
  BFOUNDATION& house = restored(15, {-400, 200});
  c.SpawnGuardian(2, 0, kNow + 500);  // Vedar at level 2 eats C2: 10, C6: 5
  housed("C2", 10);
  housed("C6", 6);
  MonsterBase* stroll[] = {&walking("C6", "housing", {-300, 300}), &walking("C6", "housing", {-320, 300}),
                           &walking("C6", "housing", {-340, 300})};
  MonsterBase& goingAlready = walking("C6", "feed", {-360, 300});
  MonsterBase& toTheJuicer = walking("C6", "juice", {-380, 300});
  // Taken after the five walkers are spawned, so the growth measured below is only what the feed
  // brings out.
  const std::size_t before = CREATURES::_creatures().size();

  c.FeedGuardian("G1", 2, false);

  EXPECT_EQ(CREATURES::_guardian()->_feeds.Get(), 1);
  EXPECT_EQ(inRoster("C2"), 0);
  EXPECT_EQ(inRoster("C6"), 1) << "five of six leave the roster";
  for (MonsterBase* m : stroll) EXPECT_EQ(m->_behaviour, Behaviour::Feed);
  EXPECT_EQ(goingAlready._behaviour, Behaviour::Feed);
  EXPECT_EQ(toTheJuicer._behaviour, Behaviour::Juice) << "not picked again";
  // Three C6 were out already: two more and all ten C2 come out of the housing.
  EXPECT_EQ(CREATURES::_creatures().size(), before + 2 + 10);
  EXPECT_EQ(live("C6")[Behaviour::Feed], 3 + 1 + 2);
  EXPECT_EQ(live("C2")[Behaviour::Feed], 10);
  // The drawn offsets lie in [-60, 75) × [65, 115); the display position is whole, so a draw
  // just under the far edge can read as the edge itself.
  for (const auto& [n, m] : CREATURES::_creatures()) {
    // Only C2 are checked, as all of them came out of the housing; some of the C6 were placed
    // elsewhere by the test.
    if (m->_creatureID != "C2") continue;
    EXPECT_GE(m->x(), house.x - 60);
    EXPECT_LE(m->x(), house.x + 75);
    EXPECT_GE(m->y(), house.y + 65);
    EXPECT_LE(m->y(), house.y + 115);
  }
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "Your champion gobbles up its meal! Keep feeding it to help it evolve. Its next meal is due in 23 hrs 0 min "});
  keepMessageShot("texts-champion-feeding.png");
}

// The count is checked before anything is taken: with 29 of the 30 C1 needed, the roster, the yard
// and the feeds all stay as they were.
TEST_F(ChampionFeedTest, OneMonsterShortFeedsNothing) {
  CHAMPIONCAGE& c = cage();
  restored(15, {-400, 200});
  BASE::_guardianData() = {record(2, 1)};
  c.SpawnGuardian(1, 0, kNow + 500, 2);  // Rurid at level 1 eats C1: 30
  ASSERT_NE(CREATURES::getGuardian(2), nullptr);
  housed("C1", 29);
  const std::size_t before = CREATURES::_creatures().size();
  c.FeedGuardian("G2", 1, false);
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "Your champion is picky: it needs more healthy monsters from your housing before it will eat."});
  EXPECT_EQ(inRoster("C1"), 29);
  EXPECT_EQ(CREATURES::_creatures().size(), before);
  EXPECT_EQ(CREATURES::_guardian()->_feeds.Get(), 0);

  // The thirtieth monster completes the meal, and the same call now goes through and empties the
  // roster.
  housed("C1", 1);
  c.FeedGuardian("G2", 1, false);
  EXPECT_EQ(inRoster("C1"), 0);
  EXPECT_EQ(CREATURES::_guardian()->_feeds.Get(), 1);
}

// Level 3 takes nine feeds and two are done, so the price is 2 * 75 * 7 = 1050. The new level
// starts with 0 feeds and full health.
TEST_F(ChampionFeedTest, TheInstantEvolutionChargesTwiceEveryMissingFeed) {
  BASE::_credits().Set(2000);
  CHAMPIONCAGE& c = cage();
  c.SpawnGuardian(3, 2, kNow + 500);
  EXPECT_EQ(CHAMPIONCAGE::EvolvePrice(), 2 * 75 * (9 - 2));
  const int saves = BASE::_saveCounterA();
  EXPECT_TRUE(CHAMPIONCAGE::EvolveGuardian());
  ChampionBase* g = CREATURES::_guardian();
  EXPECT_EQ(g->_level.Get(), 4);
  EXPECT_EQ(g->_feeds.Get(), 0);
  EXPECT_EQ(g->health(), fullHealth(1, 4));
  EXPECT_EQ(purchases(), std::vector<Json>{Json::array({"iev", 1050})});
  EXPECT_EQ(championStats().back(), Json::array({"evolve", 1050}));
  EXPECT_EQ(guardians::find(BASE::_guardianData(), 1)->l.Get(), 4) << "the save carries the new level";
  EXPECT_GT(BASE::_saveCounterA(), saves);
}

// Each case breaks one condition. The full price here is 2 * 75 * 9 = 1350 and the last case holds
// 1349; the hungry champion was due one second ago.
TEST_F(ChampionFeedTest, RefusedEvolutionsChangeNothing) {
  struct Case {
    const char* what;
    int level;
    std::int64_t feedTime;
    double credits;
    bool pending;
  };
  const Case cases[] = {
      {"hungry", 3, kNow - 1, 5000, false},
      {"at the top level", 6, kNow + 500, 5000, false},
      {"a purchase waits", 3, kNow + 500, 5000, true},
      {"one Radud short", 3, kNow + 500, 2 * 75 * 9 - 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    BASE::_credits().Set(k.credits);
    cage().SpawnGuardian(k.level, 0, k.feedTime);
    if (k.pending) BASE::_pendingPurchase() = PendingPurchase{.itemCode = "IHE", .quantity = 5};
    EXPECT_FALSE(CHAMPIONCAGE::EvolveGuardian());
    EXPECT_EQ(CREATURES::_guardian()->_level.Get(), k.level);
    EXPECT_TRUE(purchases().empty());
    EXPECT_EQ(BASE::_pendingPurchase().has_value(), k.pending);
  }
  // The last pass left a level 3 champion with no feeds. Its price is quoted in full although the
  // credits do not cover it.
  EXPECT_EQ(CHAMPIONCAGE::EvolvePrice(), 2 * 75 * 9);
  CREATURES::removeAllGuardians();
  EXPECT_EQ(CHAMPIONCAGE::EvolvePrice(), 0) << "none out";
  EXPECT_FALSE(CHAMPIONCAGE::EvolveGuardian());
}

}  // namespace
}  // namespace qf
