// Resource parcels: how many a transfer shows, where they fly from and to, how long they fly,
// and what their landing does.
#include <gtest/gtest.h>

#include <memory>

#include "buildings/BuildingClasses.hpp"
#include "effects/ResourceParcels.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/MAP.hpp"
#include "yard/BASE.hpp"
#include "yard_view_fixture.hpp"

namespace qf {
namespace {

class ParcelsTest : public test::YardSceneTest {
 protected:
  void SetUp() override {
    YardSceneTest::SetUp();
    // Past the tutorial stages, which end at 199 for parcels; below 200 the count is a fixed ten
    // and the amount would not matter.
    TUTORIAL::_stage() = 205;
  }
  static BFOUNDATION& building(int type, Point at) {
    BFOUNDATION& b = BASE::adopt(createBuilding(type));
    InstanceManager::addInstance(b);
    b.x = at.x;
    b.y = at.y;
    return b;
  }
  static BFOUNDATION& townHall(Point at) {
    BFOUNDATION& hall = building(14, at);
    // The cast yields null if the class made for type 14 does not implement ICoreBuilding, and the
    // tests would then run without a town hall.
    GLOBAL::setTownHall(dynamic_cast<ICoreBuilding*>(&hall));
    return hall;
  }
  // Runs the tweens for that many milliseconds in frames of 25 ms.
  void fly(int ms) {
    // The clock moves before the tweens update, so the last update sees the full time. A time that
    // is no multiple of 25 is rounded up to the next frame.
    for (int t = 0; t < ms; t += 25) {
      clock->advance(25);
      GLOBAL::tweener().update();
    }
  }
  static std::size_t inFlight() { return ResourcePackages::_packages().size(); }
};

TEST_F(ParcelsTest, CountsByAmount) {
  struct Case {
    int kind;
    double amount;
    bool toBuilding;
    int count;
  };
  // Each step's upper bound belongs to the smaller count: 100 gives 1 parcel and 101 gives 2. The
  // direction matters for goo, where 200001 shows 12 towards the town hall but 8 towards a
  // building. An amount of 0 still shows one parcel.
  const Case cases[] = {
      // Harvests towards the town hall.
      {1, 100, false, 1},
      {1, 101, false, 2},
      {1, 400, false, 3},
      {1, 401, false, 4},
      {1, 5000, false, 5},
      {1, 5001, false, 7},
      {1, 20000, false, 9},
      {1, 20001, false, 12},
      {4, 200001, false, 12},  // goo to the town hall uses the other column
      // Goo from the town hall to a building.
      {4, 1000, true, 1},
      {4, 1001, true, 2},
      {4, 10001, true, 5},
      {4, 50001, true, 6},
      {4, 200000, true, 7},
      {4, 200001, true, 8},
      {8, 200001, true, 12},  // realm magma is not goo
      {2, 0, true, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResourcePackages::parcelCount(c.kind, c.amount, c.toBuilding), c.count)
        << c.kind << " " << c.amount << (c.toBuilding ? " to a building" : " to the town hall");
}

TEST_F(ParcelsTest, TutorialShowsTenWhateverTheAmount) {
  townHall({0, 0});
  BFOUNDATION& harvester = building(1, {200, 100});
  TUTORIAL::_stage() = 199;
  ResourcePackages::Create(1, &harvester, 5);
  EXPECT_EQ(inFlight(), 10u);
  // Without this the ten parcels of the first call would still be counted after the second.
  ResourcePackages::Clear();
  TUTORIAL::_stage() = 200;
  ResourcePackages::Create(1, &harvester, 5);
  EXPECT_EQ(inFlight(), 1u);
}

TEST_F(ParcelsTest, EndsAndLaunchOrder) {
  BFOUNDATION& hall = townHall({0, 0});
  BFOUNDATION& harvester = building(1, {200, 100});
  harvester._spoutPoint = {-23, -20};
  hall._spoutPoint = {1, -67};
  ResourcePackages::Create(2, &harvester, 150);  // 2 parcels to the town hall
  ASSERT_EQ(inFlight(), 2u);
  // Keys follow the order of creation, so "p0" is the first parcel made.
  const ResourcePackagePtr& a = ResourcePackages::_packages().at("p0");
  const ResourcePackagePtr& b = ResourcePackages::_packages().at("p1");
  // Called without the last argument, Create treats the building as the source and the town hall
  // as the target. Both ends are the building's position plus its spout offset, here x = 200 - 23
  // = 177.
  EXPECT_EQ(a->_target, &hall);
  EXPECT_EQ(a->x(), 200 - 23);  // from the harvester's spout
  EXPECT_EQ(a->y(), 100 - 20);
  EXPECT_EQ(a->targetPoint().x, 1);  // to the town hall's
  EXPECT_EQ(a->targetPoint().y, -67);
  // The first made leaves last: indices count down to 0.
  EXPECT_DOUBLE_EQ(a->delaySeconds(), 1.0 / 6);
  EXPECT_DOUBLE_EQ(b->delaySeconds(), 0);
  EXPECT_EQ(a->parent(), MAP::_RESOURCES().get());
  EXPECT_FALSE(a->visible()) << "hidden while it waits";
  EXPECT_TRUE(b->visible());
  // The dot's frame matches the resource kind passed to Create, 2 here.
  EXPECT_EQ(a->mcDot()->currentFrame(), 2);
  EXPECT_EQ(ResourcePackages::_packageCount(), 2);
}

TEST_F(ParcelsTest, WithoutATownHall) {
  BFOUNDATION& harvester = building(1, {200, 100});
  ResourcePackages::Create(1, &harvester, 500);
  EXPECT_EQ(inFlight(), 0u) << "a harvest has nowhere to go";
  // Towards a building the town hall is merely the source, so the parcel can still be made: the
  // building's own spout stands in for the start.
  ResourcePackages::Create(1, &harvester, 50, true);
  ASSERT_EQ(inFlight(), 1u);
  const ResourcePackagePtr& p = ResourcePackages::_packages().at("p0");
  EXPECT_EQ(p->x(), p->targetPoint().x) << "hops from the building's spout to the same spout";
  EXPECT_EQ(p->y(), p->targetPoint().y);
}

TEST_F(ParcelsTest, FlightTimeHasAFloor) {
  // By the next line a distance of 300 takes 2 seconds; at that pace 60 would take 0.4, so the
  // floor of 0.8 applies.
  EXPECT_EQ(ResourcePackage::flightTime(60, 49.9), 0.8);
  EXPECT_DOUBLE_EQ(ResourcePackage::flightTime(300, 0), 2);
  BFOUNDATION& hall = townHall({0, 0});
  BFOUNDATION& near = building(1, {60, 0});
  // With equal spout offsets the distance is just that between the positions, 60.
  near._spoutPoint = hall._spoutPoint;
  ResourcePackages::Spawn(&hall, &near, 1, 0);
  EXPECT_DOUBLE_EQ(ResourcePackages::_packages().at("p0")->flightSeconds(), 0.8);
}

TEST_F(ParcelsTest, LandingMarksTheBuildingAndRemovesTheParcel) {
  townHall({0, 0});
  BFOUNDATION& site = building(1, {300, 0});
  ResourcePackages::Create(2, &site, 150, true);
  ASSERT_EQ(inFlight(), 2u);
  EXPECT_FALSE(site._hasResources);
  // No flight is shorter than 0.8 seconds, so nothing can have landed after 400 ms; the mark must
  // come from the landing and not from Create.
  fly(400);
  EXPECT_FALSE(site._hasResources);
  fly(3000);
  EXPECT_TRUE(site._hasResources);
  EXPECT_EQ(inFlight(), 0u);
  EXPECT_EQ(MAP::_RESOURCES()->numChildren(), 0);
}

TEST_F(ParcelsTest, ParcelForABuildingThatWentMarksNothing) {
  townHall({0, 0});
  BFOUNDATION& site = building(1, {300, 0});
  ResourcePackages::Create(2, &site, 50, true);
  // The building goes while its parcel is in the air. The parcel must still finish and leave the
  // list, but without marking the building.
  site.clear();
  fly(3000);
  EXPECT_FALSE(site._hasResources);
  EXPECT_EQ(inFlight(), 0u);
}

TEST_F(ParcelsTest, NothingWhileNotRendering) {
  townHall({0, 0});
  BFOUNDATION& site = building(1, {300, 0});
  GLOBAL::_render() = false;
  ResourcePackages::Create(2, &site, 5000, true);
  EXPECT_EQ(inFlight(), 0u);
  // The mark is set by a landing, so with no parcel made it stays unset however long the tweens
  // run.
  fly(3000);
  EXPECT_FALSE(site._hasResources);
}

TEST_F(ParcelsTest, ClearEmptiesTheLayerAndRestartsIds) {
  townHall({0, 0});
  BFOUNDATION& site = building(1, {300, 0});
  ResourcePackages::Create(2, &site, 5000, true);
  // This child is not in the parcel list, so the empty layer below shows that Clear removes all
  // the layer's children and not just its own parcels.
  MAP::_RESOURCES()->addChild(std::make_shared<Sprite>());  // a loot parcel shares the layer
  ResourcePackages::Clear();
  EXPECT_EQ(inFlight(), 0u);
  EXPECT_EQ(MAP::_RESOURCES()->numChildren(), 0);
  // The counter goes back with the list, so the next parcel is "p0" again.
  EXPECT_EQ(ResourcePackages::_packageCount(), 0);
  fly(3000);  // cleared parcels land nowhere
  EXPECT_FALSE(site._hasResources);
  ResourcePackages::Remove(3);  // unknown id: nothing happens
}

}  // namespace
}  // namespace qf
