// The yard model's resets, level table, predicates, footprint geometry and finders.
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <numbers>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING15.hpp"
#include "platform/display/sprite.hpp"
#include "shell/LOGIN.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"
#include "yard_fixture.hpp"

namespace qf {
namespace {

using test::YardTest;

// --- resets ---

TEST_F(YardTest, AfterSetupNothingIsDueAndTheRealmSetIsEmpty) {
  // The fixture has already run Setup once, so the test dirties each value first; otherwise the
  // checks would pass on fresh defaults. Counter A running ahead of counter B is what marks a save
  // as due.
  BASE::_saveCounterA() = 3;
  BASE::_saving() = true;
  BASE::_iresources().amount(2).Set(50);
  BASE::_iresources().cap(2) = 900;
  BASE::_pendingPurchase() = PendingPurchase{"IB", 5, 1, "building", false};
  BASE::Setup();
  EXPECT_TRUE(BASE::saveSettled());
  EXPECT_FALSE(BASE::_paging());
  EXPECT_FALSE(BASE::_pendingPurchase());
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(BASE::_iresources().get(n), 0);
    EXPECT_EQ(BASE::_iresources().cap(n), 0);
  }
  EXPECT_EQ(BASE::_angle(), 0.8);
}

TEST_F(YardTest, YardTypeIsMainYardBeforeTheFirstLoad) {
  // The fixture does not set a yard type, so this reads the value a fresh game context starts
  // with.
  EXPECT_EQ(BASE::yardType(), EnumYardType::MAIN_YARD);
}

// A building whose clear forgets to leave the registry.
class StubbornBuilding : public BFOUNDATION {
 public:
  // Leaves out the base class's clear, so the building stays in the registry and a cleanup that
  // waited for the registry to empty itself would not end.
  void clear() override { ++clears; }
  int clears = 0;
};

TEST_F(YardTest, CleanupEndsWhenAClearLeavesTheBuildingRegistered) {
  StubbornBuilding stubborn;
  stubborn._id = 4;
  BFOUNDATION plain;
  plain._id = 5;
  InstanceManager::addInstance(stubborn);
  InstanceManager::addInstance(plain);
  BASE::addToYardMaps(plain);
  BASE::_buildingsBunkers()["b9"] = &plain;
  BASE::_buildingsHousing().push_back(&plain);

  BASE::Cleanup();

  // One call per building is enough: Cleanup does not try the stubborn one again, and the registry
  // still ends up empty.
  EXPECT_EQ(stubborn.clears, 1);
  EXPECT_TRUE(InstanceManager::getInstancesByClass<BFOUNDATION>().empty());
  EXPECT_TRUE(BASE::buildings().empty());
  EXPECT_TRUE(BASE::_buildingsAll().empty());
  EXPECT_TRUE(BASE::_buildingsMain().empty());
  // Only Setup empties these.
  EXPECT_EQ(BASE::_buildingsBunkers().size(), 1u);
  EXPECT_EQ(BASE::_buildingsHousing().size(), 1u);
}

TEST_F(YardTest, CleanupReplacesTheFiveLayers) {
  auto root = std::make_shared<Sprite>();
  GLOBAL::_ROOT() = root;
  auto oldMap = std::make_shared<Sprite>();
  root->addChild(oldMap);
  GLOBAL::_layerMap() = oldMap;
  BASE::Cleanup();
  // The root held one child before, so five children mean that the old map layer was taken off and
  // not just covered by the new ones.
  EXPECT_EQ(root->numChildren(), 5);
  EXPECT_NE(GLOBAL::_layerMap(), oldMap);
  EXPECT_EQ(oldMap->parent(), nullptr);
  // The last child is drawn over its siblings, so the top layer must have the highest index.
  EXPECT_EQ(root->getChildAt(4), GLOBAL::_layerTop());
  EXPECT_FALSE(GLOBAL::_layerUI()->mouseEnabled());
}

TEST_F(YardTest, CleanupResetsTheDeltas) {
  BASE::_deltaResources().amount(1).Set(-40);
  BASE::_savedDeltaResources().amount(3).Set(70);
  BASE::Cleanup();
  EXPECT_EQ(BASE::_deltaResources().get(1), 0);
  EXPECT_EQ(BASE::_savedDeltaResources().get(3), 0);
}

// --- level ---

struct LevelCase {
  // A double holds whole numbers exactly up to 2^53, about 9.0e15, so the points near 7.6e14 in
  // the table lose nothing.
  double points;
  int level;
  // A level starts at lower and ends just before upper, and needed is upper minus the points.
  std::int64_t lower, upper, needed;
};

TEST_F(YardTest, BaseLevelAtTheThresholds) {
  // The rows sit on both sides of a threshold: 899 points need 1 more, while 900 is already level
  // 2 and needs 3500 - 900 = 2600. Beyond the last threshold the level stays at 99 and needed
  // turns negative, here -1.
  const LevelCase cases[] = {
      {0, 1, 0, 900, 900},
      {899, 1, 0, 900, 1},
      {900, 2, 900, 3500, 2600},
      {629986765179999, 98, 524988970990000, 629986765180000, 1},
      {629986765180000, 99, 629986765180000, 755984118210000, 125997353030000},
      {755984118210001, 99, 629986765180000, 755984118210000, -1},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.points);
    BASE::_basePoints() = c.points;
    const BaseLevelInfo info = BASE::BaseLevel();
    EXPECT_EQ(info.level, c.level);
    EXPECT_EQ(info.lower, c.lower);
    EXPECT_EQ(info.upper, c.upper);
    ASSERT_TRUE(info.needed);
    EXPECT_EQ(*info.needed, c.needed);
    EXPECT_FALSE(info.leveled);
  }
}

TEST_F(YardTest, ALevelRiseIsAnnouncedOnlyWhileDrawingAndAfterAnEarlierLevel) {
  BASE::_basePoints() = 3600;  // level 3
  BASE::BaseLevel();
  EXPECT_EQ(BASE::_baseLevel(), 0);  // catch-up: drawing off, nothing taken note of

  // The first call with drawing on just stores level 3, because there is no earlier level to
  // compare with. Without that rule each opened yard would announce a rise and ask for a save.
  GLOBAL::_render() = true;
  BaseLevelInfo first = BASE::BaseLevel();
  EXPECT_EQ(BASE::_baseLevel(), 3);
  EXPECT_FALSE(first.leveled);  // no earlier level: noted, not announced
  EXPECT_EQ(BASE::_saveCounterA(), 0);

  BASE::_basePoints() = 5000;  // level 4
  BaseLevelInfo rise = BASE::BaseLevel();
  EXPECT_TRUE(rise.leveled);
  // A rise marks the yard as due for a save and passes the new level on to LOGIN.
  EXPECT_EQ(BASE::_saveCounterA(), 1);
  EXPECT_EQ(LOGIN::_playerLevel(), 4);
}

// --- predicates ---

TEST_F(YardTest, YardTypesAgainstEveryPredicate) {
  using Y = EnumYardType;
  // main, mainAsh, mainOrAsh, ashMainOrOutpost, outpost, outpostMR2, outpostAsh, outpostOrAsh,
  // resource, stronghold, fortification
  struct Row {
    std::uint32_t type;
    // The columns follow the order of the calls gathered in got below. The arrays are compared by
    // position, so a new predicate has to be added at the same place in both.
    std::array<bool, 11> expected;
  };
  // Resource, stronghold and fortification yards count as outposts but not as the Map Room 2 kind,
  // and each also has a predicate of its own. Empty and border yards match nothing.
  const Row rows[] = {
      {Y::MAIN_YARD, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {Y::OUTPOST, {0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0}},
      {Y::ASHDEEP_YARD, {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {Y::ASHDEEP_OUTPOST, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0}},
      {Y::EMPTY, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {Y::PLAYER, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {Y::RESOURCE, {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0}},
      {Y::STRONGHOLD, {0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0}},
      {Y::FORTIFICATION, {0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
      {Y::BORDER, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    BASE::yardType() = row.type;
    const std::array<bool, 11> got = {BASE::isMainYard(),
                                      BASE::isMainYardAshdeepOnly(),
                                      BASE::isMainYardOrAshdeepMainYard(),
                                      BASE::isAshdeepMainYardOrOutpost(),
                                      BASE::isOutpost(),
                                      BASE::isOutpostMapRoom2Only(),
                                      BASE::isOutpostAshdeepOnly(),
                                      BASE::isOutpostOrAshdeepOutpost(),
                                      BASE::isOutpostResource(),
                                      BASE::isOutpostStronghold(),
                                      BASE::isOutpostFortification()};
    EXPECT_EQ(got, row.expected);
  }
}

TEST_F(YardTest, AshdeepBuildingsAndCreatures) {
  EXPECT_TRUE(BASE::isAshdeepBuilding(129));
  EXPECT_TRUE(BASE::isAshdeepBuilding(137));
  EXPECT_FALSE(BASE::isAshdeepBuilding(130));
  // The answer depends on the open yard as well as on the type: building 129 counts in a main yard
  // but no longer does in an Ashdeep yard.
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  EXPECT_FALSE(BASE::isAshdeepBuilding(129));
  EXPECT_TRUE(BASE::isAshdeepCreep("IC3"));
  EXPECT_FALSE(BASE::isAshdeepCreep("C3"));
  EXPECT_FALSE(BASE::isAshdeepCreep(""));
}

TEST_F(YardTest, AnEventYardIsRegisteredOnce) {
  BASE::addEventBaseException(7001);
  BASE::addEventBaseException(7001);
  // Adding an id that is already there changes nothing, so callers may register the same yard
  // again.
  EXPECT_EQ(BASE::s_eventBases().size(), 1u);
  EXPECT_TRUE(BASE::isEventBaseId(7001));
  EXPECT_FALSE(BASE::isEventBaseId(7002));
}

// --- geometry ---

TEST_F(YardTest, EllipseEdgeDistanceCases) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    double angle, width, height, distance;
  };
  // The distance runs from the centre to the edge of an ellipse, so at angle 0 it is half the
  // width and at 90 degrees half the height. At 45 degrees it comes to about 13.25. A width of
  // 30.9 is cut to 30; kept whole it would give 15.45 instead of 15.
  const Case cases[] = {
      {0, 30, 24, 15},
      {pi / 2, 30, 24, 12},
      {pi, 30, 24, 15},  // beyond 90 degrees the x side flips, the distance does not
      {-pi / 2, 30, 24, 12},
      {0, 30.9, 24.9, 15},  // width and height are whole numbers
      {pi / 4, 30, 24, 1 / std::sqrt(0.5 / 225 + 0.5 / 144)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(BASE::EllipseEdgeDistance(c.angle, c.width, c.height), c.distance, 1e-6);
    // The tolerance is wider because squaring enlarges the error: 1e-6 at a distance of 15 becomes
    // about 2 * 15 * 1e-6 = 3e-5.
    EXPECT_NEAR(BASE::EllipseEdgeDistanceSqrd(c.angle, c.width, c.height), c.distance * c.distance, 1e-4);
  }
}

// A building that tells when it is freed.
class WatchedBuilding : public BFOUNDATION {
 public:
  explicit WatchedBuilding(bool& freed) : freed_(freed) {}
  ~WatchedBuilding() override { freed_ = true; }

 private:
  bool& freed_;
};

TEST_F(YardTest, MapsRunInIdOrderAndAClearedBuildingLeavesHandlesAndMemory) {
  bool freed[3] = {false, false, false};
  // The ids are added out of order, and 10 is among them because plain string order would put
  // "b10" before "b2". The map has to compare the numbers.
  const std::uint32_t ids[3] = {10, 2, 7};
  BFOUNDATION* made[3] = {};
  for (int i = 0; i < 3; ++i) {
    BFOUNDATION& b = BASE::adopt(std::make_unique<WatchedBuilding>(freed[i]));
    b._id = ids[i];
    InstanceManager::addInstance(b);
    BASE::addToYardMaps(b);
    made[i] = &b;
  }
  std::vector<std::string> keys;
  for (const auto& [key, building] : BASE::_buildingsAll()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"b2", "b7", "b10"}));

  GLOBAL::_bStore() = made[0];
  GLOBAL::_selectedBuilding() = made[0];
  made[0]->clear();
  EXPECT_EQ(GLOBAL::_bStore(), nullptr);
  EXPECT_EQ(GLOBAL::_selectedBuilding(), nullptr);
  EXPECT_FALSE(freed[0]);  // its own code may still be running
  // clear takes the building out of the handles at once, but the memory is kept until the next
  // TickFast, so a building can clear itself from inside its own method.
  GLOBAL::TickFast();
  EXPECT_TRUE(freed[0]);
  EXPECT_FALSE(freed[1] || freed[2]);
  EXPECT_EQ(BASE::ownedBuildings().size(), 2u);
}

TEST_F(YardTest, OverlapSkipsMushroomsAlwaysAndDestroyedBuildingsOnlyByFlag) {
  BFOUNDATION mushroom, ruin;
  mushroom._type = 7;
  mushroom._size = 40;
  ruin._type = 12;
  ruin._size = 40;
  ruin.health = 0;
  InstanceManager::addInstance(mushroom);
  InstanceManager::addInstance(ruin);
  std::vector<BFOUNDATION*> touched;
  // Both buildings lie at the same point and differ in type and health, so position cannot explain
  // why just one is found. The mushroom is left out by its type, while the ruin still counts.
  BASE::GetBuildingOverlap(0, 0, 20, touched);
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_EQ(touched[0], &ruin);
  EXPECT_TRUE(BASE::BuildingOverlap(Point{0, 0}, 20, true));
  // The fourth argument leaves out destroyed buildings too, and then nothing is left to overlap.
  EXPECT_FALSE(BASE::BuildingOverlap(Point{0, 0}, 20, true, true));
  EXPECT_FALSE(BASE::BuildingOverlap(Point{200, 0}, 20, true));  // far from both
  // The buildings are locals of this test, so they have to leave the registry before they go out
  // of scope.
  InstanceManager::removeAll();
}

// --- finders ---

TEST_F(YardTest, ClosestHousingLeavesOutTheExcludedAndUnfinished) {
  BUILDING15 near, far, unfinished;
  near.x = 10;
  far.x = 300;
  unfinished.x = 1;
  for (BUILDING15* h : {&near, &far, &unfinished}) {
    h->maxHealth = 100;
    h->health = 100;
    InstanceManager::addInstance(*h);
  }
  // The unfinished housing is the nearest of the three at x = 1, so the first search has to skip
  // it to arrive at the one at x = 10.
  unfinished._countdownBuild.Set(60);
  EXPECT_EQ(BASE::FindClosestHousingToPoint(0, 0), &near);
  EXPECT_EQ(BASE::FindClosestHousingToPoint(0, 0, &near), &far);
  // Passing false as the last argument lets unfinished housing in, and the nearest one wins again.
  EXPECT_EQ(BASE::FindClosestHousingToPoint(0, 0, &near, false), &unfinished);
  EXPECT_EQ(BASE::getNumHousingHealsPerTick(), 3);
  InstanceManager::removeAll();
  BUILDING15 only;
  only.health = 100;
  InstanceManager::addInstance(only);
  // When the one registered housing is the excluded one, the search returns null, which callers
  // have to expect.
  EXPECT_EQ(BASE::FindClosestHousingToPoint(0, 0, &only), nullptr);
  InstanceManager::removeAll();
}

TEST_F(YardTest, AshdeepHousingHealsAreCappedAtFour) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  EXPECT_EQ(BASE::getNumHousingHealsPerTick(), 0);
  HOUSINGBUNKER bunker;
  // Without a bunker the Ashdeep yard heals nothing per tick; a bunker at level 6 gives 4, the
  // cap.
  bunker._lvl.Set(6);
  InstanceManager::addInstance(bunker);
  EXPECT_EQ(BASE::getNumHousingHealsPerTick(), 4);
  InstanceManager::removeAll();
}

TEST_F(YardTest, TwoStorageDecorationsGetFreshIdsAndLeaveStorage) {
  GLOBAL::SetBuildingProps();
  // New ids continue from the building count, so the two decorations get 21 and 22.
  BASE::_buildingCount() = 20;
  BASE::_buildingsStored()["b71"].Set(3);
  BaseTemplate plan;
  // Both nodes carry the same placeholder id, which says that the decoration comes from storage
  // and is not yet a building. applyTemplate writes the new ids back into the plan.
  plan.nodes = {{10, 10, k_PLANNER_DECORATION_ID, 71}, {60, 60, k_PLANNER_DECORATION_ID, 71}};
  BASE::applyTemplate(plan);
  EXPECT_EQ(plan.nodes[0].id, 21u);
  EXPECT_EQ(plan.nodes[1].id, 22u);
  // Each placed decoration takes one out of storage: 3 - 2 = 1.
  EXPECT_EQ(BASE::_buildingsStored()["b71"].Get(), 1);
  EXPECT_NE(BASE::getBuildingByID(21), nullptr);
  EXPECT_NE(BASE::getBuildingByID(22), BASE::getBuildingByID(21));
  EXPECT_GT(BASE::_saveCounterA(), BASE::_saveCounterB());  // a save is due
  BASE::Cleanup();
}

}  // namespace
}  // namespace qf
