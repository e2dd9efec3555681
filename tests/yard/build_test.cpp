// Building the yard from the load reply's records: starter yards, forced core types, stone
// blocks and pumpkins, ids, health and hatchery data, and the first save of a new yard.
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "buildings/HATCHERY.hpp"
#include "open_fixture.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "shell/debug/CallTrace.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/popups.hpp"
#include "support/wait_limit.hpp"

namespace qf {
namespace {

using Json = value::Json;

class BuildTest : public test::OpenYardTest {};

struct Expected {
  int type, x, y, level;
};

void expectYard(const std::vector<BFOUNDATION*>& built, const std::vector<Expected>& expected) {
  ASSERT_EQ(built.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const BFOUNDATION& b = *built[i];
    EXPECT_EQ(b._type, expected[i].type);
    EXPECT_EQ(b._id, i);
    const Point at = test::OpenYardTest::yardPosition(b);
    EXPECT_NEAR(at.x, expected[i].x, 0.01);
    EXPECT_NEAR(at.y, expected[i].y, 0.01);
    EXPECT_EQ(b._lvl.Get(), expected[i].level);
  }
}

TEST_F(BuildTest, AnEmptyMainYardGetsTheStarterBuildingsAndResources) {
  BASE::_buildingData() = Json::object();
  BASE::Build();

  const std::vector<BFOUNDATION*> built = yardBuildings();
  expectYard(built, {{14, -70, 0, 1}, {1, 60, 0, 1}, {2, 60, 70, 1}, {12, 60, -70, 1}});
  EXPECT_EQ(built[1]->_stored.Get(), 200);
  for (int n : {1, 2}) {
    EXPECT_EQ(BASE::_resources().get(n), 1600) << n;
    EXPECT_EQ(BASE::_deltaResources().get(n), 1600) << n;
  }
  EXPECT_TRUE(BASE::_deltaResources().dirty);
  EXPECT_EQ(BASE::_basePoints(), 0);
  EXPECT_TRUE(BASE::_buildingData().is_null());
}

TEST_F(BuildTest, EmptyOutpostsAndAshdeepYardsGetTheirOwnStarters) {
  const std::vector<std::tuple<std::uint32_t, std::vector<Expected>>> cases = {
      {EnumYardType::OUTPOST, {{112, 0, -50, 1}}},
      {EnumYardType::ASHDEEP_YARD,
       {{14, -100, 0, 1}, {1, 60, 0, 1}, {2, 60, 70, 1}, {6, 130, 0, 3}, {6, 130, 80, 3}}},
  };
  for (const auto& [type, expected] : cases) {
    SCOPED_TRACE(type);
    GameContext::reset();
    SetUp();
    useYardType(type);
    BASE::_resources().amount(1).Set(5);
    BASE::_basePoints() = 115141897;  // the player's, as the load answered them
    BASE::_buildingData() = Json::object();
    BASE::Build();
    expectYard(yardBuildings(), expected);
    // Only the new main yard is handed its starting twigs and pebbles.
    EXPECT_EQ(BASE::_resources().get(1), 5);
    EXPECT_FALSE(BASE::_deltaResources().dirty);
    EXPECT_EQ(BASE::_basePoints(), 115141897) << "the player's level stays the player's";
  }
}

TEST_F(BuildTest, RecordsLoadWithTheirFixedTypesIdsAndHealth) {
  BASE::_buildingData() = Json::parse(R"({
    "0": {"id": 0, "t": 2, "X": -70, "Y": 0, "l": 10},
    "7": {"id": 7, "t": 18, "X": 200, "Y": 200, "l": 4},
    "3": {"id": 3, "t": 53, "X": 100, "Y": 100},
    "4": {"id": 4, "t": 54, "X": 120, "Y": 100},
    "5": {"id": 5, "t": 1, "X": 60, "Y": 0, "hp": 10},
    "6": {"id": 6, "t": 2, "X": 60, "Y": 70, "hp": 10},
    "9": {}
  })");
  BASE::_buildingHealthData() = Json{{"6", 25}};
  BASE::Build();

  std::vector<BFOUNDATION*> built = yardBuildings();
  ASSERT_EQ(built.size(), 4u);  // pumpkins and the empty entry make nothing
  // Ascending ids, whatever order the record had.
  EXPECT_EQ(built[0]->_id, 0u);
  EXPECT_EQ(built[0]->_type, 14);  // key "0" of a main yard is its town hall
  EXPECT_EQ(built[1]->_id, 5u);
  EXPECT_EQ(built[1]->health(), 10);  // the record's own hp stands without a health entry
  EXPECT_EQ(built[2]->_id, 6u);
  EXPECT_EQ(built[2]->health(), 25);  // the health entry wins over the record
  EXPECT_EQ(built[3]->_id, 7u);
  EXPECT_EQ(built[3]->_type, 17);  // a stone block loads as a wooden block of level 2
  EXPECT_EQ(built[3]->_lvl.Get(), 2);
  EXPECT_GE(BASE::_buildingCount(), 7);
  // The next new building can't reuse a loaded id.
  BFOUNDATION* next = BASE::addBuildingC(12);
  ASSERT_TRUE(next);
  next->Setup(Json{{"id", BASE::_buildingCount() + 1}, {"t", 12}, {"X", 0}, {"Y", 300}});
  EXPECT_GT(next->_id, 7u);
}

TEST_F(BuildTest, AReplyWithoutBuildingRecordsBuildsNoStarterYard) {
  BASE::_buildingData() = nullptr;
  EXPECT_THROW(BASE::Build(), std::runtime_error);
  EXPECT_TRUE(yardBuildings().empty());
  EXPECT_FALSE(BASE::_deltaResources().dirty);
}

TEST_F(BuildTest, TheTownHallLevelKeepsOnlyTheLastBuildingsOfATypeItAllows) {
  // Level 1 allows one general store: the one registered last stays.
  BASE::_buildingData() = Json::parse(R"({
    "0": {"id": 0, "t": 14, "X": -70, "Y": 0},
    "3": {"id": 3, "t": 12, "X": 60, "Y": -70},
    "5": {"id": 5, "t": 12, "X": 160, "Y": -70}
  })");
  BASE::Build();
  EXPECT_FALSE(BASE::getBuildingByID(3));
  EXPECT_TRUE(BASE::getBuildingByID(5));
  EXPECT_EQ(yardBuildings().size(), 2u);
}

TEST_F(BuildTest, AnOutpostsFirstRecordIsItsCore) {
  useYardType(EnumYardType::OUTPOST);
  BASE::_buildingData() = Json::parse(R"({"0": {"id": 0, "t": 14, "X": 0, "Y": -50}})");
  BASE::Build();
  ASSERT_EQ(yardBuildings().size(), 1u);
  EXPECT_EQ(yardBuildings()[0]->_type, 112);
}

TEST_F(BuildTest, HatcheriesTakeTheirProductionFromTheMonstersRecord) {
  BASE::_rawMonsters() = Json::parse(R"({"hid": [4, 9], "h": [[], ["C5", 120, ["C1", "C2"]]],
                                         "hstage": [0, 2], "saved": 5000})");
  BASE::_buildingData() = Json::parse(R"({
    "0": {"id": 0, "t": 14, "X": -70, "Y": 0},
    "9": {"id": 9, "t": 13, "X": 200, "Y": 0}
  })");
  BASE::Build();
  BFOUNDATION* hatchery = BASE::getBuildingByID(9);
  ASSERT_TRUE(hatchery);
  EXPECT_EQ(hatchery->_inProduction, "C5");
  EXPECT_EQ(hatchery->_countdownProduce.Get(), 120);
  EXPECT_EQ(hatchery->_productionStage.Get(), 2);
}

TEST_F(BuildTest, AHatcherysQueueFromTheMonstersRecordKeepsOnlySoundCounts) {
  // The housing record wins over the building's own "mq"; a count above the roster's bound
  // drops its stack only, a fraction is cut, a count below 1 drops its stack.
  BASE::_rawMonsters() = Json::parse(R"({"hid": [9], "h": [["C1", 7, [["C1", 1e15], ["C2", 2.5], ["C3", -3],
                                         ["C100", 4]]]], "hstage": [1], "saved": 5000})");
  BASE::_buildingData() = Json::parse(R"({
    "0": {"id": 0, "t": 14, "X": -70, "Y": 0},
    "9": {"id": 9, "t": 13, "X": 200, "Y": 0, "mq": [["C5", 9]]}
  })");
  BASE::Build();
  auto* hatchery = dynamic_cast<BUILDING13*>(BASE::getBuildingByID(9));
  ASSERT_TRUE(hatchery);
  EXPECT_EQ(hatchery->_monsterQueue, Json::parse(R"([["C2", 2], ["C12", 4]])"));
  EXPECT_EQ(hatchery->_timeStamp, 5000);
  EXPECT_EQ(hatchery->_inProduction, "C1");
}

TEST_F(BuildTest, AWellDefendedYardTellsItsAttackersSo) {
  for (const auto& [health, told] : std::vector<std::tuple<int, bool>>{{1000000, true}, {1, false}}) {
    SCOPED_TRACE(health);
    GameContext::reset();
    SetUp();
    BASE::_attackerNameArray() = {Json::array({0, "Oda"}), Json::array({0, "Pim"})};
    BASE::_buildingData() = Json::parse(R"({"0": {"id": 0, "t": 14, "X": -70, "Y": 0},
                                            "1": {"id": 1, "t": 12, "X": 60, "Y": -70}})");
    BASE::_buildingHealthData() = Json{{"0", health}, {"1", health}};
    BASE::Build();
    EXPECT_EQ(test::popupsOfArt("popup_defense"), told ? 1 : 0);
  }
}

TEST_F(BuildTest, AWildMonsterYardSimulatesNoOfflineTime) {
  GLOBAL::setMode("wmview");
  offline(1000, 90000);
  BASE::_buildingData() = Json::parse(R"({"0": {"id": 0, "t": 14, "X": -70, "Y": 0}})");
  BASE::Build();
  EXPECT_EQ(BASE::_lastProcessed(), 90000);
  EXPECT_EQ(framesUntilOpen(), 1);
}

// The devserver sees the starting twigs and pebbles in the first save after the yard opens.
class FirstSaveTest : public test::OpenYardTest {
 protected:
  void SetUp() override {
    OpenYardTest::SetUp();
    qf::test::pointGameAtServer(server);
  }
  Json savedForms() { return qf::test::postedForms(server, "/base/save"); }
  static bool settle() {
    auto until = qf::test::waitLimit(std::chrono::seconds(4));
    while (std::chrono::steady_clock::now() < until) {
      GameContext::current().http().poll(std::chrono::milliseconds(5));
      if (!BASE::_saving()) return true;
    }
    return false;
  }
  test::DevServer server;
};

TEST_F(FirstSaveTest, CarriesTheStarterResources) {
  offline(5000, 5000);
  BASE::_buildingData() = Json::object();
  BASE::Build();
  ASSERT_EQ(framesUntilOpen(), 1);
  EXPECT_NE(BASE::_saveCounterA(), BASE::_saveCounterB());  // the opening asked for a save

  for (int i = 0; i < 3 && !BASE::_saving(); ++i) {
    GLOBAL::t() += 1;
    BASE::Tick();
  }
  ASSERT_TRUE(BASE::_saving());
  ASSERT_TRUE(settle());
  const Json forms = savedForms();
  ASSERT_EQ(forms.size(), 1u);
  const Json resources = Json::parse(forms[0]["resources"].get<std::string>());
  EXPECT_EQ(resources["r1"], 1600);
  EXPECT_EQ(resources["r2"], 1600);
}

}  // namespace
}  // namespace qf
