// Storages, the town hall and the cores: loot on hits and on destruction, the silo's fill,
// the core registration, refused recycling, level reports and the resource outpost's income.
#include <gtest/gtest.h>

#include "ai/ATTACK.hpp"
#include "shell/LOGIN.hpp"
#include "building_fixture.hpp"
#include "buildings/BUILDING6.hpp"
#include "buildings/CoreBuildings.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Restores storages, the town hall, a core and an outpost from small records, then checks what
// hits, destruction, cancelling and upgrades leave behind in shared state. Resource totals and
// their deltas live in BASE, the attacker's tally in ATTACK, the registered hall in GLOBAL and
// level reports in ACHIEVEMENTS. Because that state is global, the table tests that loot or
// destroy reset GameContext and run SetUp again for each row, so a tally from one row can't leak
// into the next. In these tests the building comes first, then map version and holdings, then the
// call under test.
class Storage : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    LOGIN::_playerLevel() = 20;  // no low-level bonus: the loot is the building's own share
  }
  // The id defaults to the type, so a hall (14) and a core (112) can stand in one yard without
  // sharing an id; fields in extra override the defaults.
  BFOUNDATION& at(int type, Json extra = Json::object()) {
    Json r = {{"t", type}, {"id", type}, {"X", 0}, {"Y", 0}};
    r.update(extra);
    return restore(r);
  }
  static void holdings(std::array<double, 4> amounts) {
    for (int n = 1; n <= 4; ++n) BASE::_resources().amount(n).Set(amounts[static_cast<std::size_t>(n - 1)]);
  }
  // A key that was never written reads as 0, so a check for 0 covers both no entry and an entry of
  // nothing.
  static std::int64_t loot(int r) {
    const SecNum* v = ATTACK::_loot().find("r" + std::to_string(r));
    return v ? v->Get() : 0;
  }
  // Points the global at the fixture's own member, which outlives the test body; a local cell here
  // would dangle on return.
  void outpostCell2() {
    MapRoomManager::instance().setMapRoomVersion(2);
    cell._baseType = static_cast<int>(EnumYardType::OUTPOST);
    GLOBAL::_currentCell() = &cell;
  }
  PlainMapRoomCell cell;
};

TEST_F(Storage, HitTakesFromTheOnlyHeldResource) {
  struct Case {
    const char* mode;
    bool cell2;
    std::uint32_t share;
  };
  // The attacker gets 90% of the 700 held (630), 50% on the outpost cell (350) and 18% in wmattack
  // (126).
  for (const Case& c :
       {Case{"attack", false, 630}, Case{"attack", true, 350}, Case{"wmattack", false, 126}}) {
    SCOPED_TRACE(testing::Message() << c.mode << c.cell2);
    GameContext::reset();
    SetUp();
    auto& silo = dynamic_cast<BSTORAGE&>(at(6));
    if (c.cell2) outpostCell2();
    GLOBAL::setMode(c.mode);
    // With one resource held, the expected result doesn't depend on how a hit picks among the
    // four.
    holdings({0, 0, 700, 0});
    EXPECT_EQ(silo.Loot(1000), c.share);
    EXPECT_EQ(BASE::_resources().get(3), 0);
    // The yard loses the full 700 even though the loot is smaller; the 1000 asked for is cut to
    // what is held.
    EXPECT_EQ(BASE::_deltaResources().get(3), -700);
    EXPECT_TRUE(BASE::_deltaResources().dirty);
    EXPECT_EQ(loot(3), c.share);
  }
}

TEST_F(Storage, HitOnAnEmptyYardTakesNothing) {
  auto& silo = dynamic_cast<BSTORAGE&>(at(6));
  holdings({0, 0, 0, 0});
  EXPECT_EQ(silo.Loot(1000), 0u);
  EXPECT_EQ(loot(1), 0);
}

TEST_F(Storage, DestructionByAnAttackerLosesAShareOfEveryTotal) {
  struct Case {
    int type;
    int map;  // world map generation
    bool cell2;
    std::array<double, 4> held;
    std::array<std::int64_t, 4> lost;
  };
  const double big = 200000000;
  // The loss is no flat percentage: a hall takes 10% of 50,000,000 (5,000,000) but only 10,000,000
  // of 200,000,000. On map 1 the fourth resource loses at half the rate, 150,000 of 3,000,000
  // being 5%; on map 3 the silo treats all four alike.
  const std::vector<Case> cases = {
      {6, 1, false, {big, big, big, big}, {4000000, 4000000, 4000000, 2000000}},
      {6, 3, false, {big, big, big, big}, {4000000, 4000000, 4000000, 4000000}},
      {6, 2, true, {20000000, 0, 0, 0}, {500000, 0, 0, 0}},
      {14, 1, false, {50000000, 0, 0, 3000000}, {5000000, 0, 0, 150000}},
      {14, 2, true, {50000000, 0, 0, 0}, {2000000, 0, 0, 0}},
      {14, 1, false, {big, 0, 0, 0}, {10000000, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " map " << c.map);
    GameContext::reset();
    SetUp();
    BFOUNDATION& b = at(c.type);
    MapRoomManager::instance().setMapRoomVersion(c.map);
    if (c.cell2) outpostCell2();
    holdings(c.held);
    b.Destroyed(true);
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(BASE::_resources().get(n), static_cast<std::int64_t>(c.held[n - 1]) - c.lost[n - 1]) << n;
      // Unlike a hit, destruction credits the attacker with exactly what the yard lost.
      EXPECT_EQ(loot(n), c.lost[n - 1]) << n;
    }
  }
}

TEST_F(Storage, DestructionWithoutAnAttackerOrTwiceLosesNothingMore) {
  BFOUNDATION& silo = at(6);
  holdings({1000, 1000, 1000, 1000});
  silo.Destroyed(false);
  EXPECT_EQ(BASE::_resources().get(1), 1000);
  silo.Destroyed(true);  // already destroyed
  EXPECT_EQ(BASE::_resources().get(1), 1000);
}

TEST_F(Storage, SiloShowsTheWholeYardsFill) {
  struct Case {
    double each, cap;
    int frame;
  };
  // Stock and capacity are summed over the four resources and scaled to 26 frames: 20000 of 40000
  // gives 13. Overfull yards stay at 26, and a capacity of 0 gives frame 0.
  for (const Case& c : {Case{0, 10000, 0}, Case{5000, 10000, 13}, Case{10000, 10000, 26},
                        Case{90000, 10000, 26}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.each);
    for (int n = 1; n <= 4; ++n) {
      BASE::_resources().amount(n).Set(c.each);
      BASE::_resources().cap(n) = c.cap;
    }
    EXPECT_EQ(BUILDING6::fillFrame(), c.frame);
  }
}

TEST_F(Storage, CoresRegisterAndCancellingClearsTheRegistration) {
  BFOUNDATION& hall = at(14);
  EXPECT_EQ(GLOBAL::townHall(), &hall);
  BFOUNDATION& core = at(112);
  EXPECT_EQ(GLOBAL::townHall(), &core);  // the last to register wins
  core.Cancel();
  // The registration doesn't fall back to the first hall, although that one was never cancelled.
  EXPECT_EQ(GLOBAL::townHall(), nullptr);
}

TEST_F(Storage, CoresRefuseRecycling) {
  BFOUNDATION& hall = at(14);
  hall.Recycle();
  hall.RecycleC();
  EXPECT_FALSE(hall._recycled);
  EXPECT_EQ(GLOBAL::townHall(), &hall);
  BFOUNDATION& core = at(112, {{"id", 2}});
  core.RecycleC();
  EXPECT_FALSE(core._recycled);
}

TEST_F(Storage, TownHallReportsItsLevel) {
  BFOUNDATION& hall = at(14);
  EXPECT_EQ(ACHIEVEMENTS::_stats()["thlevel"], 1);
  EXPECT_EQ(GLOBAL::attackingPlayer() ? GLOBAL::attackingPlayer()->townHallLevel : 1, 1);
  hall.Upgraded();
  EXPECT_EQ(hall._lvl.Get(), 2);
  EXPECT_EQ(ACHIEVEMENTS::_stats()["thlevel"], 2);
  EXPECT_EQ(ACHIEVEMENTS::_completed()["1"], 1) << "the hall at level 2";
  // The realm's name is not a key the stats hold: the check raises nothing under it.
  EXPECT_FALSE(ACHIEVEMENTS::_stats().contains(ACHIEVEMENTS::UNDERHALL_LEVEL));
}

TEST_F(Storage, TownHallTexts) {
  test::useEnglish();
  KEYS::_setup() = true;
  BFOUNDATION& hall = at(14);
  hall.Description();
  EXPECT_EQ(hall._recycleDescription, test::english("th_recycledesc"));
  const std::string unlocks = test::english("th_willunlockthe");
  // The text is compared only up to its first placeholder, since the rest is filled in at run
  // time.
  EXPECT_NE(hall._upgradeDescription.find(unlocks.substr(0, unlocks.find('#'))), std::string::npos) << hall._upgradeDescription;
  hall._lvl.Set(hall._buildingProps->levelCount());
  // Emptied so that the unlock line from the first call can't be mistaken for output of the
  // second.
  hall._upgradeDescription.clear();
  hall.Description();
  EXPECT_EQ(hall._upgradeDescription.find(unlocks.substr(0, unlocks.find('#'))), std::string::npos);
}

TEST_F(Storage, ResourceOutpostIncomeByCellLevel) {
  auto& outpost = dynamic_cast<ResourceOutpost&>(make(139));
  PlainMapRoomCell third;
  third._isMapRoom3Cell = true;
  GLOBAL::_currentCell() = &third;
  // Income is 1 up to level 19 and has reached 23 at 59; levels 0 and 60 lie outside the paying
  // range and give 0.
  for (auto [level, perSecond] :
       std::vector<std::pair<double, int>>{{9, 1}, {19, 1}, {20, 2}, {35, 5}, {59, 23}, {60, 0}, {0, 0}}) {
    third._baseLevel = level;
    EXPECT_EQ(outpost.resourcesPerSecond(), perSecond) << level;
  }
  third._isMapRoom3Cell = false;
  // Level 25 lies inside the paying range, so only the cleared flag can explain the 0.
  third._baseLevel = 25;
  EXPECT_EQ(outpost.resourcesPerSecond(), 0);
}

}  // namespace
}  // namespace qf::test
