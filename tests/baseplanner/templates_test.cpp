// Yard templates: their JSON form, the working copy laid over the yard (placed, unplaced,
// stored buildings), its export, and the planner's display names.
#include <gtest/gtest.h>

#include <algorithm>

#include "baseplanner/BaseTemplate.hpp"
#include "baseplanner/PlannerTemplate.hpp"
#include "planner_fixture.hpp"
#include "shell/JSON.hpp"
#include "support/english.hpp"

namespace qf::test {
namespace {

using Json = value::Json;


// Checks the JSON form of a template by itself, then the working copy that PlannerTemplate makes
// from a template and the yard. Constructing the copy matches the nodes with standing and stored
// buildings: matches go to displayData, buildings left over to inventoryData, and exportData()
// turns the placed ones back into a template. The yard and the stored counts must therefore be
// ready before the copy is made. The JSON tests need no yard, while the others build theirs with
// at().
TEST(TemplateJson, TheTwoNodeExampleBothWays) {
  BaseTemplate t("Home", {{120, -35, 17, 14}, {300, 40, k_PLANNER_DECORATION_ID, 63}});
  // The round trip through text makes this a check of what a reader of the saved form would get,
  // not just of the object in memory.
  const Json text = JSON::decode(JSON::encode(t.exportData()));
  // Members are named by the node's index as text, and the decoration id is spelled out as
  // 1000000, so a change to that constant would show up here.
  EXPECT_EQ(text, JSON::decode(R"({"0":{"x":120,"y":-35,"id":17,"type":14},)"
                               R"("1":{"x":300,"y":40,"id":1000000,"type":63}})"));
  BaseTemplate back;
  back.importData(text);
  EXPECT_EQ(back.nodes, t.nodes);
  EXPECT_EQ(BaseTemplate().exportData(), Json::object()) << "an empty template is the empty object";
}

TEST(TemplateJson, ReadingTakesEveryNonNumberValueInDecodedOrder) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<BaseTemplateNode> nodes;
  };
  const std::vector<Case> cases = {
      {"numbers are skipped", R"({"error":0,"0":{"x":1,"y":2,"id":3,"type":4}})", {{1, 2, 3, 4}}},
      {"names are not read", R"({"1":{"x":5,"y":0,"id":9,"type":6},"0":{"x":1,"y":2,"id":3,"type":4}})",
       {{5, 0, 9, 6}, {1, 2, 3, 4}}},
      {"a missing member reads as 0", R"({"a":{"x":-7,"type":20}})", {{-7, 0, 0, 20}}},
  };
  for (const Case& c : cases) {
    // The template starts with a node of its own, which shows that importData() adds to the list
    // and does not clear it first. A caller that wants a plain reload has to start from an empty
    // template.
    BaseTemplate t("", {{9, 9, 9, 9}});
    t.importData(JSON::decode(c.text));
    std::vector<BaseTemplateNode> expected = {{9, 9, 9, 9}};
    expected.insert(expected.end(), c.nodes.begin(), c.nodes.end());
    EXPECT_EQ(t.nodes, expected) << c.name << ": appended after the nodes already there";
  }
}

class WorkingCopyTest : public PlannerTest {
 protected:
  static std::vector<int> types(const PlannerNodeList& list) {
    std::vector<int> out;
    for (const auto& n : list) out.push_back(n->type);
    return out;
  }
  // The result points into the list and is null when no node has the id. Stored decorations share
  // one id, so a search for that id gives the first of them.
  static const PlannerNode* nodeOf(const PlannerNodeList& list, std::int32_t id) {
    for (const auto& n : list)
      if (n->id == id) return n.get();
    return nullptr;
  }
};

TEST_F(WorkingCopyTest, AnEmptyTemplateLeavesMiscInPlaceAndAllElseUnplaced) {
  BFOUNDATION& hall = at(kHall, 0, 0);
  at(kCannon, 200, 0);
  BFOUNDATION& horse = at(kHorse, -200, 100);  // group 999: misc
  at(kHammock, 100, 200);
  at(7, 300, 300);  // a mushroom is never laid out
  // The stored count is kept under "b" and the type number; b63 stands for one hammock in storage,
  // beside the one standing in the yard.
  BASE::_buildingsStored()["b63"].Set(1);

  // The braces matter: with round brackets this line would declare a function and not make a copy.
  PlannerTemplate copy{BaseTemplate()};
  ASSERT_EQ(copy.displayData->size(), 1u);
  const PlannerNode& misc = *copy.displayData->front();
  EXPECT_EQ(misc.id, static_cast<std::int32_t>(horse._id));
  EXPECT_EQ(misc.category, PlannerNode::TYPE_MISC);
  EXPECT_EQ((Point{misc.x, misc.y}), (Point{-200, 100}));
  // The hammock is listed twice, first the standing one and then the stored one, which is told
  // apart by stored() and the shared decoration id.
  EXPECT_EQ(types(*copy.inventoryData), (std::vector<int>{kHall, kCannon, kHammock, kHammock}));
  EXPECT_TRUE(copy.inventoryData->back()->stored());
  EXPECT_EQ(copy.inventoryData->back()->id, static_cast<std::int32_t>(k_PLANNER_DECORATION_ID));
  EXPECT_EQ(nodeOf(*copy.inventoryData, static_cast<std::int32_t>(hall._id))->category, PlannerNode::TYPE_BUILDING);
}

TEST_F(WorkingCopyTest, StoredBuildingsTakeTheNodesOfTheirTypeAndTheRestStayUnplaced) {
  BFOUNDATION& hall = at(kHall, 0, 0);
  // Three hammocks are in storage and the template below has nodes for two, with none standing in
  // the yard, so one must be left over.
  BASE::_buildingsStored()["b63"].Set(3);
  BaseTemplate t("Garden", {{static_cast<std::int32_t>(40), 60, hall._id, kHall},
                            {120, -40, k_PLANNER_DECORATION_ID, kHammock},
                            {-80, 20, k_PLANNER_DECORATION_ID, kHammock},
                            {500, 500, 4242, kCannon}});  // a building that is gone
  PlannerTemplate copy(t);
  EXPECT_EQ(copy.name, "Garden");
  // The cannon's node names an id that no building here has, so it yields nothing in either list.
  ASSERT_EQ(types(*copy.displayData), (std::vector<int>{kHall, kHammock, kHammock}));
  EXPECT_EQ((Point{copy.displayData->at(0)->x, copy.displayData->at(0)->y}), (Point{40, 60}));
  std::vector<Point> spots;
  for (std::size_t i = 1; i < 3; ++i) spots.push_back({copy.displayData->at(i)->x, copy.displayData->at(i)->y});
  // Stored hammocks are alike, so which one takes which node is left open and the spots are
  // compared in any order. This form takes the second range to be as long as the first, two spots
  // in both.
  EXPECT_TRUE(std::is_permutation(spots.begin(), spots.end(), std::vector<Point>{{120, -40}, {-80, 20}}.begin()));
  EXPECT_EQ(types(*copy.inventoryData), (std::vector<int>{kHammock})) << "the third stays unplaced";
}

TEST_F(WorkingCopyTest, ANodeOfAnotherTypeDoesNotHoldTheBuildingOfItsId) {
  // A template saved in another yard names this yard's hall id with a cannon.
  BFOUNDATION& hall = at(kHall, 0, 0);
  // Id and type must both agree for a node to claim a building. With only the id matching, the
  // node is dropped and the hall goes to the unplaced list.
  PlannerTemplate copy{BaseTemplate("Elsewhere", {{300, 300, hall._id, kCannon}})};
  EXPECT_TRUE(copy.displayData->empty());
  EXPECT_EQ(types(*copy.inventoryData), (std::vector<int>{kHall}));
}

TEST_F(WorkingCopyTest, ExportKeepsPlacedNodesInOrderTruncatedWithoutEnemies) {
  BFOUNDATION& hall = at(kHall, 0, 0);
  BFOUNDATION& cannon = at(kCannon, 200, 0);
  BFOUNDATION& horse = at(kHorse, -200, -200);
  // The template is taken from the yard as it stands, so the three buildings start out placed and
  // in the order they were built.
  PlannerTemplate copy(BASE::getTemplate());
  copy.slot = 1;
  ASSERT_EQ(copy.displayData->size(), 3u);
  // Fractions are cut toward zero on export: 10.7 becomes 10 and -20.9 becomes -20, where rounding
  // down would give -21.
  copy.displayData->at(1)->place(10.7, -20.9);
  const BaseTemplate out = copy.exportData();
  EXPECT_EQ(out.slot, 1u);
  EXPECT_EQ(out.nodes, (std::vector<BaseTemplateNode>{{0, 0, hall._id, kHall}, {10, -20, cannon._id, kCannon}}));
  // The horse is placed in the working copy, as the size of 3 shows, yet it is left out of what
  // gets saved.
  EXPECT_FALSE(out.getNodeFromBuildingID(horse._id));
}

TEST_F(WorkingCopyTest, DisplayNames) {
  struct Case {
    const char* name;
    const char* category;
    bool enemy;
    const char* shown;
  };
  // A long defensive name is cut at its second space. The 20-character name with two spaces loses
  // its last word, the one with a single space has no place to cut, and 16 characters are short
  // enough to stay. Decorations keep the full name and get no level, while the misc enemy is
  // shortened but gets no level either.
  const std::vector<Case> cases = {
      {"Giant Mossy Catapult", "defensive", false, "Giant Mossy Lv.3"},      // 20 characters, two spaces
      {"Enormously Catapults", "defensive", false, "Enormously Catapults Lv.3"},  // one space
      {"Big Mossy Cannon", "defensive", false, "Big Mossy Cannon Lv.3"},      // 16 characters
      {"Giant Mossy Catapult", "decoration", false, "Giant Mossy Catapult"},
      {"Giant Mossy Catapult", "misc", true, "Giant Mossy"},
  };
  for (const Case& c : cases) EXPECT_EQ(plannerDisplayName(c.name, c.category, c.enemy, 3), c.shown) << c.name;

  // The hammock is at level 2, so its bare name below shows that the level is withheld because it
  // is a decoration, not because it is low.
  BFOUNDATION& hammock = at(kHammock, 0, 0, 2);
  BFOUNDATION& horse = at(kHorse, 200, 0);
  BFOUNDATION& hall = at(kHall, -200, 0, 4);
  hall._fortification.Set(2);
  EXPECT_EQ(PlannerNode(hammock).displayName, test::english("bdg_hammock"));
  EXPECT_EQ(PlannerNode(horse).displayName, test::english("#b_trojanhorse#"));
  const PlannerNode fortified(hall);
  // The level's number follows its label directly, while the fortification below has a space
  // before its number. The fortification appears in the full name alone.
  const std::string level = test::english("#b_townhall#") + " " + test::english("basePlanner_buildingLevel") + "4";
  EXPECT_EQ(fortified.displayName, level);
  EXPECT_EQ(fortified.displayNameFull, level + " " + test::english("basePlanner_buildingFort") + " 2");
}

}  // namespace
}  // namespace qf::test
