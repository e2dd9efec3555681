// Automatic banking: reading the auto-bank object, crediting the outposts' income and the
// loaded outpost's own income in the save.
#include <gtest/gtest.h>

#include "baseBuffs/BaseBuffHandler.hpp"
#include "building_fixture.hpp"
#include "buildings/BRESOURCE.hpp"
#include "buildings/autobanking/AutoBankManager.hpp"
#include "maproom_manager/MapRoomManager.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Puts the yard in a world whose home base is 1000 and whose clock stands at a fixed save time, so
// start times can be compared exactly.
class AutoBank : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    GLOBAL::_homeBaseID() = 1000;
    GLOBAL::t() = kSaveTime;
  }
  static constexpr std::int64_t kSaveTime = 1000000;
  // Reads the object as the yard model does at a load; gives the start time.
  std::int64_t read(Json raw, std::int64_t lastProcessed = kSaveTime - 100) {
    // The income sum and the processed object start out empty, so each reading is judged by
    // itself. The 7 passed last is the previous start time, which comes back when there is no
    // object to read.
    BASE::_rawGIP() = std::move(raw);
    BASE::_processedGIP() = Json::object();
    BASE::_GIP() = ResourceSet{};
    return AutoBankManager::updateLoadData(BASE::_rawGIP(), BASE::_GIP(), BASE::_processedGIP(),
                                           lastProcessed, 7);
  }
  // Empties all four resources and gives them the same cap, so the amount afterwards is exactly
  // what was credited.
  static void room(double cap) {
    for (int n = 1; n <= 4; ++n) {
      BASE::_resources().cap(n) = cap;
      BASE::_resources().amount(n).Set(0);
    }
  }
};

// An outpost's list of buildings is turned into one income per resource, the type choosing the
// resource: type 2 fills r2 and type 4 fills r4. The result replaces the list in the raw object
// and is repeated in the processed one.
TEST_F(AutoBank, OutpostListsBecomeIncomeRecords) {
  struct Case {
    Json entry;
    Json expected;
  };
  const std::vector<Case> cases = {
      {{{"height", 250}, {"a", {{"t", 1}, {"l", 3}}}, {"b", {{"t", 1}}}},
       {{"r1", 4}, {"r2", 0}, {"r3", 0}, {"r4", 0}}},
      {{{"a", {{"t", 1}, {"l", 1}}}}, {{"r1", 2}, {"r2", 0}, {"r3", 0}, {"r4", 0}}},
      {{{"height", 0}, {"a", {{"t", 4}, {"l", 0}}}, {"b", {{"t", 14}, {"l", 5}}}},
       {{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 2}}},
      // A level beyond the table still counts 1.
      {{{"a", {{"t", 2}, {"l", 99}}}}, {{"r1", 0}, {"r2", 1}, {"r3", 0}, {"r4", 0}}},
      // An income record is taken as it is.
      {{{"r1", 5}, {"r2", 6}, {"r3", 7}, {"r4", 8}}, {{"r1", 5}, {"r2", 6}, {"r3", 7}, {"r4", 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.dump());
    read(Json{{"b55", c.entry}});
    EXPECT_EQ(BASE::_rawGIP()["b55"], c.expected);
    EXPECT_EQ(BASE::_processedGIP()["b55"], c.expected);
    for (int n = 1; n <= 4; ++n)
      EXPECT_EQ(BASE::_GIP().get(n), c.expected["r" + std::to_string(n)].get<std::int64_t>()) << n;
  }
}

// Two days are 172800 seconds, the furthest back a start may lie; one three days old is moved up
// to that.
TEST_F(AutoBank, StartTimeAndIgnoredEntries) {
  // A start three days back moves to two days before the save time.
  EXPECT_EQ(read(Json{{"t", kSaveTime - 3 * 86400}}), kSaveTime - 172800);
  // The start time is taken out of the raw object, which leaves just the yards' entries in it,
  // while the processed object carries it.
  EXPECT_FALSE(BASE::_rawGIP().contains("t"));
  // Without "t" the start is the yard's processed time.
  EXPECT_EQ(read(Json::object(), kSaveTime - 50), kSaveTime - 50);
  EXPECT_EQ(BASE::_processedGIP()["t"], kSaveTime - 50);
  // No object: the previous start stays and nothing is credited.
  EXPECT_EQ(read(nullptr), 7);
  // The home yard's entry is dropped; a text ends the reading.
  read(Json{{"b1000", {{"r1", 50}}}, {"b1", {{"r1", 1}}}, {"b2", "oops"}, {"b3", {{"r1", 100}}}});
  EXPECT_FALSE(BASE::_rawGIP().contains("b1000"));
  // The 1 comes from b1 alone; the home yard's 50 or the 100 behind the text entry would show up
  // here.
  EXPECT_EQ(BASE::_GIP().get(1), 1);
  EXPECT_FALSE(BASE::_processedGIP().contains("b3"));
}

TEST_F(AutoBank, ViewingAYardSumsNoIncome) {
  GLOBAL::setMode("view");
  read(Json{{"b5", {{"r1", 9}}}});
  EXPECT_EQ(BASE::_GIP().get(1), 0);
}

TEST_F(AutoBank, CreditsTheIncomeTimesTheBoost) {
  MapRoomManager::instance().setMapRoomVersion(2);
  struct Case {
    int seconds;
    bool boost;
    std::int64_t twigs;
  };
  // Income is per ten seconds: 10 seconds of 7 give 7, and 1000 seconds at double power give 100 x
  // 7 x 2 = 1400. A negative span, as after a clock set back, credits nothing and takes nothing
  // away.
  for (const Case& c : {Case{10, false, 7}, Case{10, true, 14}, Case{1000, true, 1400}, Case{-500, false, 0},
                        Case{1000, false, 700}}) {
    SCOPED_TRACE(testing::Message() << c.seconds << " " << c.boost);
    room(100000);
    BASE::_GIP() = ResourceSet{};
    BASE::_GIP().amount(1).Set(7);
    GLOBAL::_harvesterOverdrive() = c.boost ? GLOBAL::Timestamp() + 60 : 0;
    GLOBAL::_harvesterOverdrivePower().Set(c.boost ? 2 : 0);
    const double points = BASE::_basePoints();
    AutoBankManager::autobank(c.seconds, c.seconds > 10);
    EXPECT_EQ(BASE::_resources().get(1), c.twigs);
    EXPECT_EQ(BASE::_resources().get(2), 0);
    // Points are rounded up: 7 twigs give 0.375 x 7 = 2.625, so 3 points, and 1400 give exactly
    // 525.
    EXPECT_EQ(BASE::_basePoints() - points, std::ceil(0.375 * static_cast<double>(c.twigs)));
  }
}

// A hundred seconds are ten cycles. The first resource is already full and gains nothing, and the
// second would gain 1,000 but stops at 500.
TEST_F(AutoBank, CreditingStopsAtTheCap) {
  MapRoomManager::instance().setMapRoomVersion(2);
  room(500);
  BASE::_resources().amount(1).Set(500);
  BASE::_GIP().amount(1).Set(7);
  BASE::_GIP().amount(2).Set(100);
  AutoBankManager::autobank(100);
  EXPECT_EQ(BASE::_resources().get(1), 500);
  EXPECT_EQ(BASE::_resources().get(2), 500);
}

// On this map generation the credit comes from buff 2 and not from outposts: a value of 3 brings
// 30 of each resource per call. Once the buffs are cleared another call adds nothing, so the
// amount stays at 30.
TEST_F(AutoBank, ThirdGenerationBuffCreditsAFlatAmountWithoutPoints) {
  MapRoomManager::instance().setMapRoomVersion(3);
  room(100000);
  BaseBuffHandler::instance().initialize();
  BaseBuffHandler::instance().importData(Json{{"2", 3}});
  const double points = BASE::_basePoints();
  AutoBankManager::autobank();
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(BASE::_resources().get(n), 30) << n;
  EXPECT_EQ(BASE::_basePoints(), points);
  BaseBuffHandler::instance().clearBuffs();
  AutoBankManager::autobank();
  EXPECT_EQ(BASE::_resources().get(1), 30);
}

// On saving, the loaded outpost's stored income gives way to what its buildings yield now, while
// other outposts' entries are kept.
TEST_F(AutoBank, SavingAnOutpostRefreshesItsOwnIncome) {
  MapRoomManager::instance().setMapRoomVersion(2);
  BASE::yardType() = EnumYardType::OUTPOST;
  BASE::_baseID() = 77;
  GLOBAL::SetBuildingProps();
  PlainMapRoomCell cell;
  cell._cellHeight = 125;
  GLOBAL::_currentCell() = &cell;
  workers(1);
  read(Json{
      {"t", kSaveTime - 10}, {"b77", {{"r1", 100}, {"r2", 0}, {"r3", 0}, {"r4", 0}}}, {"b5", {{"r1", 3}}}});
  // The sum holds this outpost's 100 and the other's 3.
  EXPECT_EQ(BASE::_GIP().get(1), 103);
  // The only harvester is being upgraded from level 2: it counts at level 3 (7 a cycle).
  restore({{"t", 1}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 2}, {"cU", 500}});
  const Json saved = AutoBankManager::updateSaveData();
  EXPECT_EQ(saved["b77"], (Json{{"r1", 7}, {"r2", 0}, {"r3", 0}, {"r4", 0}}));
  EXPECT_EQ(saved["b5"]["r1"], 3);
  EXPECT_EQ(saved["t"], GLOBAL::Timestamp());
  // The old share is taken out before the new one goes in: 103 - 100 + 7 = 10. Adding without
  // subtracting would count this outpost twice.
  EXPECT_EQ(BASE::_GIP().get(1), 10);
  EXPECT_EQ(BASE::_rawGIP()["b77"]["r1"], 7);
}

TEST_F(AutoBank, AnAttackOnAnOutpostKeepsTheOwnersStartTime) {
  MapRoomManager::instance().setMapRoomVersion(2);
  GLOBAL::setMode("attack");
  BASE::yardType() = EnumYardType::OUTPOST;
  // The start the reading returned is stored as the last processed one, and this is what an
  // attacker's save must hand back.
  BASE::_lastProcessedGIP() = read(Json{{"t", kSaveTime - 10}});
  GLOBAL::t() = kSaveTime + 500;
  Json out = Json::object();
  AutoBankManager::setLocalGIP(out);
  // Still the owner's time although 500 seconds have gone by; writing the present time would lose
  // the owner the income of that span.
  EXPECT_EQ(out["t"], kSaveTime - 10);
}

// The manager is used through its static functions, so making an object of it is refused with an
// exception.
TEST_F(AutoBank, CannotBeMade) { EXPECT_THROW(AutoBankManager{}, std::logic_error); }

}  // namespace
}  // namespace qf::test
