// The Ashdeep housing bunker in battle: interceptors at the nearest flyers, everyone else at
// the nearest walker, each housed creature sent once, four attackers listed for three, and
// what a fallen defender costs the roster.
#include <gtest/gtest.h>

#include <algorithm>

#include "bunker_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"

namespace qf {
namespace {

// Runs a housing bunker against placed attackers and checks whom it lists, whom it sends out and
// what a death costs. housingBunker() builds a level 1 bunker on the fixture's own properties, and
// house() spawns creatures into its pen. The tests then step the bunker, which searches for
// targets and changes the creatures' behaviour from Pen to Defend. Yard type, map room version and
// the player's roster are global, so each test sets up what it depends on.
class HousingBunkerTest : public test::BunkerTest {
 protected:
  void SetUp() override {
    BunkerTest::SetUp();
    BASE::yardType() = EnumYardType::ASHDEEP_YARD;
    row("IC2", stats(10));
    housingProps.name = "#bi_housing#";
    housingProps.capacity = {{200, 300, 520, 780, 1140, 1820}};
    // The stats are optional, so an empty list has to exist before levels can be pushed into it.
    housingProps.stats = std::vector<catalogue::StatLevel>{};
    for (double r : {500, 530, 560, 590, 620, 650}) {
      catalogue::StatLevel level;
      level.range = r;
      housingProps.stats->push_back(level);
    }
  }
  HOUSINGBUNKER& housingBunker() {
    auto& b = building<HOUSINGBUNKER>(BASE::_buildingsAll(), "tower", {0, 0}, 128, 10000);
    // The footprint's middle is (80, 80), so attackers at y 80 stand level with it and differ only
    // in x.
    b._footprint = {Rect{0, 0, 160, 160}};
    // The bunker only points at the fixture's properties, so they must outlive its use.
    b._buildingProps = &housingProps;
    b._lvl.Set(1);
    return b;
  }
  // A creature housed in the bunker, idle in its pen.
  static MonsterBase& house(HOUSINGBUNKER& b, const std::string& id) {
    MonsterBase* m = CREATURES::Spawn(id, nullptr, "pen", {0, 40}, 0, Point{0, 0}, &b);
    EXPECT_NE(m, nullptr);
    return *m;
  }
  catalogue::BuildingProps housingProps;
};

TEST_F(HousingBunkerTest, InterceptorsGoAtTheTwoNearestOfThreeFlyers) {
  HOUSINGBUNKER& b = housingBunker();
  MonsterBase& ic5 = house(b, "IC5");
  MonsterBase& walker = house(b, "IC2");
  MonsterBase& ic7 = house(b, "IC7");
  // Spawned farthest first, so the spawn order can't pass for the order by distance.
  MonsterBase& farthest = attacker({300, 80}, true);
  MonsterBase& nearest = attacker({100, 80}, true);
  MonsterBase& second = attacker({200, 80}, true);
  steps(b, 30);
  EXPECT_EQ(ic5._targetCreep.get(), &nearest);
  EXPECT_EQ(ic7._targetCreep.get(), &second);
  EXPECT_EQ(ic5._behaviour, Behaviour::Defend);
  EXPECT_EQ(ic5._homeBunker.get(), &b);
  EXPECT_EQ(walker._behaviour, Behaviour::Pen) << "no ground target: the walker stays home";
  EXPECT_EQ(b._dispatchedMonsters.size(), 2u);
  (void)farthest;
}

TEST_F(HousingBunkerTest, WithWalkersOnlyEveryIdleCreatureGoesAtOnceAndOnlyOnce) {
  HOUSINGBUNKER& b = housingBunker();
  // Two of the three share an id, so being sent once has to be tracked for each creature and not
  // for its type.
  std::vector<MonsterBase*> housed{&house(b, "IC2"), &house(b, "IC5"), &house(b, "IC2")};
  attacker({300, 80});
  MonsterBase& nearest = attacker({150, 80});
  steps(b, 30);
  for (MonsterBase* m : housed) {
    EXPECT_EQ(m->_behaviour, Behaviour::Defend);
    EXPECT_EQ(m->_targetCreep.get(), &nearest);
  }
  // Back home they are not sent again; a newly housed one is.
  for (MonsterBase* m : housed) m->_behaviour = Behaviour::Pen;
  steps(b, 30);
  for (MonsterBase* m : housed) EXPECT_EQ(m->_behaviour, Behaviour::Pen);
  MonsterBase& late = house(b, "IC2");
  steps(b, 30);
  EXPECT_EQ(late._behaviour, Behaviour::Defend);
  // The three sent first plus the late one.
  EXPECT_EQ(b._dispatchedMonsters.size(), 4u);
  EXPECT_EQ(b._monstersDispatchedTotal, 0) << "the housing bunker keeps no out counts";
}

TEST_F(HousingBunkerTest, ASearchListsFourAttackersForThreeAndPassesOverRetreatingOnes) {
  HOUSINGBUNKER& b = housingBunker();
  std::vector<MonsterBase*> near;
  // The attackers stand at x 100 to 500, so near[3] is the fourth nearest, at 400.
  for (int i = 1; i <= 5; ++i) near.push_back(&attacker({100.0 * i, 80}));
  b.FindTargets(3);
  ASSERT_EQ(b._targetCreeps.size(), 4u);
  EXPECT_EQ(b._targetCreeps.back().creep.get(), near[3]);
  // The second nearest retreats. It still uses up one of the four places, so the list is 100, 300
  // and 400, and the attacker at 500 doesn't move up.
  near[1]->_behaviour = Behaviour::Retreat;
  b.FindTargets(3);
  ASSERT_EQ(b._targetCreeps.size(), 3u) << "the retreating one keeps its place";
  EXPECT_EQ(b._targetCreeps.back().creep.get(), near[3]);
  EXPECT_THROW(b.FindTargets(3, 5), std::invalid_argument);
}

TEST_F(HousingBunkerTest, AFallenDefenderCostsTheRosterOffTheThirdMapOnly) {
  for (int version : {1, 3}) {
    SCOPED_TRACE(version);
    MapRoomManager::instance().setMapRoomVersion(version);
    HOUSINGBUNKER& b = housingBunker();
    GLOBAL::player()->addMonster("IC2");
    GLOBAL::player()->addMonster("IC2");
    // Read after the two additions in each pass, so records left by the first pass don't upset the
    // comparison.
    const int before = GLOBAL::player()->monsterListByID("IC2")->numCreeps();
    MonsterBase& m = house(b, "IC2");
    attacker({150, 80});
    steps(b, 30);
    ASSERT_EQ(m._behaviour, Behaviour::Defend);
    const auto saves = BASE::_saveCounterA();
    m.setHealth(0);
    // The death is settled in this tick: a save is marked on both versions, but the roster loses a
    // creature only on version 1.
    CREATURES::Tick();
    EXPECT_EQ(GLOBAL::player()->monsterListByID("IC2")->numCreeps(), version == 3 ? before : before - 1);
    EXPECT_NE(BASE::_saveCounterA(), saves);
  }
}

TEST_F(HousingBunkerTest, AnUnbuiltHousingBunkerListsNothing) {
  HOUSINGBUNKER& b = housingBunker();
  // Level 0 means not built; it overrides the level 1 set by the helper.
  b._lvl.Set(0);
  house(b, "IC2");
  attacker({150, 80});
  steps(b, 30);
  EXPECT_TRUE(b._targetCreeps.empty());
  EXPECT_TRUE(b._dispatchedMonsters.empty());
}

}  // namespace
}  // namespace qf
