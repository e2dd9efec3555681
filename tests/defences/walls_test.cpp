// Walls: the wooden block's cost on its own nodes by how it came into the yard, the upgrade
// text's health gain, the path-grid mark that recycling releases, a ruined wall that neither
// costs nor stops a path, and the achievement count of wooden blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/BWALL.hpp"
#include "pathing/pathing_fixture.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"

namespace qf {
namespace {

class Walls : public test::PathingTest {
 protected:
  // The cost of the path node holding the flat point.
  static int costAt(double fx, double fy) {
    const int key = PATHING::nodeKey({fx, fy});
    return PATHING::nodeCost(key / 1000, key % 1000);
  }
  // A wooden block put down new in this visit, as placing does it.
  static BFOUNDATION& placedNew(double fx, double fy) {
    BFOUNDATION& b = BASE::adopt(createBuilding(17));
    InstanceManager::addInstance(b);
    const Point at = screen(fx, fy);
    b.x = at.x;
    b.y = at.y;
    b.GridCost(true);
    return b;
  }
};

TEST_F(Walls, AWoodenBlockAddsItsLevelsCostWhenLoadedAndTwoHundredWhenPlacedNew) {
  // Each block also adds 20 on a margin that covers its own nodes.
  struct Case {
    int level;
    int ownCost;
  };
  double x = -600;
  for (const Case& c : {Case{1, 125}, Case{3, 175}, Case{5, 225}}) {
    place(17, x, 0, c.level);
    applyCosts();
    EXPECT_EQ(costAt(x, 0) - 10 - 20, c.ownCost) << "level " << c.level;
    x += 200;
  }
  place(18, x, 0);
  placedNew(x + 200, 0);
  applyCosts();
  EXPECT_EQ(costAt(x, 0) - 30, 200) << "the stone block";
  EXPECT_EQ(costAt(x + 200, 0) - 30, 200) << "a block placed now";
  EXPECT_EQ(costAt(x + 200 - 10, 0) - 10, 20) << "the margin";
}

TEST_F(Walls, TheUpgradeTextTellsTheHealthGainedUntilTheLastLevel) {
  test::useEnglish();
  KEYS::_setup() = true;
  const auto raise = [](const char* from, const char* to, const char* percent) {
    return test::english("building_wall_upgrade", {{"v1", from}, {"v2", to}, {"v3", percent}});
  };
  struct Case {
    int type, level;
    std::string text;  // "" for none of the wall's own
  };
  const std::vector<Case> cases = {
      {17, 1, raise("1,000", "2,300", "130")},  {17, 2, raise("2,300", "5,750", "150")},
      {17, 3, raise("5,750", "18,000", "213")}, {17, 4, raise("18,000", "27,000", "50")},
      {17, 5, ""},                              {18, 1, ""},
  };
  double x = -600;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " level " + std::to_string(c.level));
    BFOUNDATION& wall = place(c.type, x, 0, c.level);
    if (c.text.empty())
      EXPECT_EQ(wall._upgradeDescription.find(test::english("building_wall_upgrade").substr(0, 20)), std::string::npos)
          << wall._upgradeDescription;
    else
      EXPECT_EQ(wall._upgradeDescription, c.text);
    x += 100;
  }
}

TEST_F(Walls, AWallMarksItsSquareUntilItIsRecycled) {
  BFOUNDATION& wall = place(17, 40, 40);
  BFOUNDATION* const at = &wall;
  for (const Point& corner : {Point{40, 40}, Point{50, 50}}) EXPECT_EQ(PATHING::GetBuildingFromISO(screen(corner.x, corner.y)), at);
  EXPECT_EQ(PATHING::GetBuildingFromISO(screen(60, 40)), nullptr);
  wall.RecycleC();
  EXPECT_EQ(PATHING::GetBuildingFromISO(screen(40, 40)), nullptr);
  EXPECT_EQ(PATHING::GetBuildingFromISO(screen(50, 50)), nullptr);
}

TEST_F(Walls, ARuinedWallNeitherCostsNorStopsAPath) {
  BFOUNDATION& tower = place(20, 10, 10);
  // A closed ring of level-1 blocks around the tower, every one at 0 health.
  std::vector<BFOUNDATION*> ring;
  auto ruin = [&](double fx, double fy) {
    BFOUNDATION& w = BASE::adopt(createBuilding(17));
    InstanceManager::addInstance(w);
    w.Setup({{"t", 17}, {"id", ++nextId()}, {"X", fx}, {"Y", fy}, {"hp", 0}});
    ring.push_back(&w);
  };
  for (double x = -40; x <= 100; x += 20)
    for (double y : {-40.0, 100.0}) ruin(x, y);
  for (double y = -20; y < 100; y += 20)
    for (double x : {-40.0, 100.0}) ruin(x, y);
  applyCosts();
  for (BFOUNDATION* w : ring) ASSERT_EQ(w->health(), 0);
  EXPECT_EQ(costAt(-40, 40), 10);
  EXPECT_EQ(costAt(-30, 50), 10);

  PATHING::GetPath(screen(-300, 40), Rect{tower.x(), tower.y(), 70, 70}, recorder(), false, &tower);
  tickUntil(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].building, &tower) << "no wall named";
  EXPECT_GT(flat(answers[0].waypoints.back()).x, -30) << "inside the ring";
}

TEST_F(Walls, OnlyABuiltWoodenBlockCountsForTheAchievement) {
  place(17, 0, 0).Constructed();
  place(18, 100, 0).Constructed();
  EXPECT_EQ(ACHIEVEMENTS::_stats()["blocksbuilt"], 1);
}

}  // namespace
}  // namespace qf
