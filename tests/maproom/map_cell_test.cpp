// The second-generation map cell: what it takes from its record, how it draws, whose home it
// stands for, and its housing record shared with the zone cache.
#include "maproom_advanced/MapRoomCell.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/CreatureTable.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "monsters/CREATURES.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"

namespace qf {
namespace {

using Json = value::Json;
// The records below spell out times around this value as plain numbers (499990, 500001, 500010),
// so changing it means changing them too.
constexpr std::int64_t kNow = 500000;

class MapCellTest : public ::testing::Test {
 protected:
  // The reset comes first because it would wipe the state set after it.
  void SetUp() override {
    GameContext::reset();
    GLOBAL::t() = kNow;
    GLOBAL::player() = std::make_shared<Player>();
    GLOBAL::player()->m_upgrades["C1"].level = 1;
    CREATURELOCKER::_mainCreatures() = masterCreatureTable();
    // The id a record's "lo" is compared with: 77 is the player's own hold, 78 somebody else's.
    LOGIN::_playerID() = 77;
    // The home cell is recognised by this yard id or by the position on the next line. The tests
    // use each way without the other.
    GLOBAL::_homeBaseID() = 900;
    GLOBAL::_mapHome() = Point{5, 6};
  }
  void TearDown() override { GameContext::reset(); }
  // The position is set before Setup, which already needs it to recognise the home yard. The
  // default (0, 0) is not the home's place. Callers must keep the returned pointer while they
  // compare it with MapRoom::homeCell(), which is a bare pointer.
  static std::shared_ptr<MapRoomCell> cell(const Json& record, int x = 0, int y = 0) {
    auto c = std::make_shared<MapRoomCell>();
    c->setCellXY(x, y);
    c->Setup(record);
    return c;
  }
};

struct SetupCase {
  const char* name;
  const char* record;
  std::function<void(const MapRoomCell&)> check;
};

TEST_F(MapCellTest, SetupTakesItsRecordAndDrawsIt) {
  using C = const MapRoomCell&;
  // Heights are tested on both sides of each change of terrain: 99 and 100, 109 and 110, 169 and
  // 170. Tile and terrain are joined into one string, so "sand1sand" means tile sand1 on terrain
  // sand.
  const SetupCase cases[] = {
      {"height 99: deep edge of the water", R"({"i":99})",
       [](C c) {
         EXPECT_EQ(c.look().tile, "water3");
         EXPECT_TRUE(c.water());
         EXPECT_EQ(c.terrain(), "");
         EXPECT_EQ(c.look().tileOffset, -1);
       }},
      {"height 100: sand", R"({"i":100})", [](C c) { EXPECT_EQ(c.look().tile + c.terrain(), "sand1sand"); }},
      {"height 109", R"({"i":109})", [](C c) { EXPECT_EQ(c.look().tile + c.terrain(), "sand2sand"); }},
      {"height 110: grass", R"({"i":110})", [](C c) { EXPECT_EQ(c.look().tile + c.terrain(), "land1grass"); }},
      {"height 169", R"({"i":169})",
       [](C c) {
         EXPECT_EQ(c.look().tile + c.terrain(), "land4grass");
         EXPECT_EQ(c.look().tileOffset, 41);
       }},
      {"height 170: rock", R"({"i":170})", [](C c) { EXPECT_EQ(c.look().tile + c.terrain(), "land5rock"); }},
      {"height 175", R"({"i":175})", [](C c) { EXPECT_EQ(c.look().tile + c.terrain(), "land6rock"); }},
      {"flinger 3 on a main yard reaches 8", R"({"b":2,"f":3})", [](C c) { EXPECT_EQ(c.flingerRange(), 8); }},
      {"flinger 3 on an outpost reaches 3", R"({"b":3,"f":3})", [](C c) { EXPECT_EQ(c.flingerRange(), 3); }},
      {"no flinger reaches nothing", R"({"b":2})", [](C c) { EXPECT_EQ(c.flingerRange(), 0); }},
      {"protected and destroyed main yard shows protected", R"({"b":2,"p":1,"d":1})",
       [](C c) { EXPECT_EQ(c.look().markerFrame, "main-protected"); }},
      {"destroyed, damaged outpost shows destroyed", R"({"b":3,"d":1,"dm":40})",
       [](C c) {
         EXPECT_EQ(c.look().markerFrame, "outpost-destroyed");
         // The bar shows what is left, 100 - 40 = 60. Damage above 100 is held at an empty bar
         // instead of going negative.
         EXPECT_EQ(c.look().barWidth, 60);
       }},
      {"damage 100 or more: empty bar", R"({"b":2,"dm":130})", [](C c) { EXPECT_EQ(c.look().barWidth, 0); }},
      {"no damage: full bar", R"({"b":2,"dm":0})",
       [](C c) {
         EXPECT_EQ(c.look().barWidth, 100);
         EXPECT_EQ(c.look().markerFrame, "main");
       }},
      {"a damaged tribe yard: its bar says destroyed once it is", R"({"b":1,"n":"Zoda","dm":50,"d":1,"l":12})",
       [](C c) {
         EXPECT_EQ(c.look().markerFrame, "tribe-Zoda");
         // A tribe yard keeps its marker when destroyed and only the bar's frame changes, while
         // main yards and outposts change the marker itself.
         EXPECT_EQ(c.look().barFrame, "destroyed");
         EXPECT_EQ(c.look().flagText, "Zoda");
         EXPECT_TRUE(c.look().level);
         EXPECT_EQ(c.look().levelFrame, 1);
       }},
      {"held by the player: not locked", R"({"b":2,"lo":77})", [](C c) { EXPECT_FALSE(static_cast<const IMapRoomCell&>(c).isLocked()); }},
      {"held by another: locked", R"({"b":2,"lo":78})", [](C c) { EXPECT_TRUE(static_cast<const IMapRoomCell&>(c).isLocked()); }},
      {"truce ending now: no mark", R"({"b":2,"t":500000})", [](C c) { EXPECT_FALSE(c.look().truceMark); }},
      {"truce ending later: mark", R"({"b":2,"t":500001})", [](C c) { EXPECT_TRUE(c.look().truceMark); }},
      {"housing without housed: the empty record; an own outpost's worker is free",
       R"({"b":3,"mine":1,"m":{"hcc":[],"h":[],"overdrivepower":1}})",
       [](C c) {
         EXPECT_TRUE(c.look().workerMark);
         // The empty record is dated five seconds back. It has no hatcheries, so the replay
         // settles without moving saved and the date can still be seen here. The cast is needed
         // because the accessor is not const; the cell itself was not made const.
         EXPECT_EQ(const_cast<MapRoomCell&>(c).hpMonsterData()["saved"], kNow - 5);
         EXPECT_EQ(const_cast<MapRoomCell&>(c).hpMonsterData()["hcount"], 0);
       }},
      {"an own outpost whose worker is busy shows no mark",
       R"({"b":3,"mine":1,"m":{"hcc":[],"h":[],"overdrivepower":1,"housed":{},"finishtime":500010}})",
       [](C c) { EXPECT_FALSE(c.look().workerMark); }},
      {"missing resources: nothing held, caps 500000", R"({"b":2,"r":{"r1":12.9}})",
       [](C c) {
         // Amounts are cut to whole numbers in both the received and the working form, 12.9 to 12,
         // and a missing cap is filled in on both sides.
         MapRoomCell& m = const_cast<MapRoomCell&>(c);
         EXPECT_EQ(m.resources().get("r1"), 12);
         EXPECT_EQ(m.hpResources()["r1"], 12);
         EXPECT_EQ(m.hpResources()["r2max"], 500000);
         EXPECT_EQ(m.resources().get("r4max"), 500000);
       }},
      {"an own outpost with a pending invitation shows its mark", R"({"b":3,"mine":1,"pi":4})",
       [](C c) { EXPECT_TRUE(c.look().inviteMark); }},
      {"a portrait: im wins over pic_square", R"({"b":2,"pic_square":"a.png","im":"b.png"})",
       [](C c) { EXPECT_EQ(c.portrait(), "b.png"); }},
      {"no yard: no marker", R"({"i":120})", [](C c) { EXPECT_FALSE(c.look().marker); }},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new cell for each case, so nothing drawn for one record can carry over to the next.
    const auto made = cell(Json::parse(c.record));
    c.check(*made);
    EXPECT_TRUE(made->_processed);
    EXPECT_TRUE(made->_updated);
  }
}

TEST_F(MapCellTest, ATileThatShowedTheHomeYardStopsBeingItsCell) {
  // Placed away from (5, 6), so only the yard id 900 can make this the home cell.
  const auto tile = cell(Json{{"b", 2}, {"bid", 900}, {"mine", 1}, {"pic_square", "me.png"}}, 40, 41);
  EXPECT_EQ(MapRoom::homeCell(), tile.get());
  // The window moves it and gives it another yard's record.
  tile->Reset();
  // Tiles are reused for other yards, so Reset has to let go of the home cell at once, before any
  // new record arrives.
  EXPECT_EQ(MapRoom::homeCell(), nullptr);
  tile->Setup(Json{{"b", 2}, {"bid", 901}});
  EXPECT_EQ(MapRoom::homeCell(), nullptr);
  // The home is also found by position; a record without a yard id leaves the tile without one.
  const auto byPlace = cell(Json{{"b", 2}, {"bid", 5}}, 5, 6);
  // The yard id is 5, not 900, so here the position alone decides.
  EXPECT_EQ(MapRoom::homeCell(), byPlace.get());
  // The tile still stands on the home's place, but a record without a yard id takes the role away
  // and clears the id and portrait of the record before it.
  byPlace->Setup(Json{{"b", 0}});
  EXPECT_EQ(MapRoom::homeCell(), nullptr);
  EXPECT_EQ(byPlace->baseID(), 0);
  EXPECT_EQ(byPlace->portrait(), "");
  // Without a yard id no position makes a home cell.
  const auto bare = cell(Json{{"b", 2}}, 5, 6);
  EXPECT_EQ(MapRoom::homeCell(), nullptr);
}

TEST_F(MapCellTest, ATileWithoutDataOpensNothing) {
  // The window has to exist before a click, since the popup a click opens is listed in it.
  MapRoom::_mc() = std::make_shared<MapRoomPopup>();
  const auto tile = cell(Json{{"b", 2}, {"bid", 12}}, 3, 4);
  tile->Reset();
  tile->Click();
  EXPECT_TRUE(MapRoom::_mc()->enemyPopups.empty());
  tile->Setup(Json{{"b", 2}, {"bid", 12}});
  tile->Click();
  EXPECT_EQ(MapRoom::_mc()->enemyPopups.size(), 1u);
  // The position was set once, before the Reset, so this also shows that Reset keeps the tile's
  // place.
  EXPECT_EQ(MapRoom::_currentPosition(), (Point{3, 4}));
}

TEST_F(MapCellTest, AReappliedCachedRecordContinuesFromItsSaveTime) {
  const double time = CREATURES::GetProperty("C1", "cTime");
  // The second Setup replays at most three more seconds, from 499999 to 500002. A monster that
  // takes longer than that cannot be finished too, so exactly one is housed below.
  ASSERT_GT(time, 3);
  auto record = std::make_shared<Json>(Json::parse(R"({"b":2,"mine":1,"m":{"saved":499990,"hcount":1,
      "h":[],"hstage":[],"hcc":[["C1",2]],"housed":{},"space":1000,"overdrivepower":1}})"));
  record->at("m")["h"] = Json::array({Json::array({"C1", 12})});
  record->at("m")["hstage"] = Json::array({1});
  auto tile = std::make_shared<MapRoomCell>();
  // Setup is handed the shared pointer, not a copy, so the replay writes into the cached object
  // and the next tile made from it starts where this one stopped.
  tile->Setup(record);
  // Ten seconds replayed on the cache's own object, in both forms.
  EXPECT_EQ((*record)["m"]["saved"], kNow - 1);
  // Ten steps, 499990 to 499999, take 12 seconds left down to 2. Work goes on, so saved is the
  // last replayed second and not now.
  EXPECT_EQ((*record)["m"]["h"][0][1], 2);
  EXPECT_EQ(tile->monsterData().h[0].left.Get(), 2);
  EXPECT_EQ(tile->_dataAge, 0);
  // Applied again later, it goes on from there: the monster is housed, the next one starts.
  GLOBAL::t() = kNow + 2;
  auto again = std::make_shared<MapRoomCell>();
  again->Setup(record);
  EXPECT_EQ((*record)["m"]["housed"]["C1"], 1);
  EXPECT_EQ(again->monsters().get("C1"), 1);
  EXPECT_EQ((*record)["m"]["hcc"][0][1], 1);
  // h holds only arrays here, with no object keys, so the plain text of both forms can be
  // compared.
  EXPECT_EQ(again->monsterData().toJson()["h"].dump(), (*record)["m"]["h"].dump());
  // A count the map changes goes into both forms.
  again->setMonsterCount("C1", 4);
  // The two forms are separate stores. A count set in one alone would leave the map and the cached
  // record disagreeing.
  EXPECT_EQ(again->hpMonsters()["C1"], 4);
  EXPECT_EQ(again->monsters().get("C1"), 4);
}

TEST_F(MapCellTest, OtherPlayersCellsAndViewOnlyCellsDoNotProduce) {
  // Five seconds of work with ten gone by: a replay would have housed this monster, so a count
  // still at 5 proves that none ran.
  const char* m = R"({"saved":499990,"hcount":1,"h":[["C1",5]],"hstage":[1],"hcc":[],"housed":{},"space":100,
                      "overdrivepower":1})";
  const auto foreign = cell(Json{{"b", 2}, {"m", Json::parse(m)}});
  EXPECT_EQ(foreign->hpMonsterData()["h"][0][1], 5);
  EXPECT_EQ(foreign->_dataAge, 9);
  // Set before the cell is made, because the replay happens inside Setup. The record below is the
  // player's own, so this flag alone holds production back.
  MapRoom::_viewOnly() = true;
  const auto visiting = cell(Json{{"b", 2}, {"mine", 1}, {"m", Json::parse(m)}});
  EXPECT_EQ(visiting->hpMonsterData()["h"][0][1], 5);
  EXPECT_EQ(visiting->_dataAge, 10);
  EXPECT_TRUE(visiting->Tick());
  // Tick reports true in view-only mode and still leaves the age as it was.
  EXPECT_EQ(visiting->_dataAge, 10);
}

}  // namespace
}  // namespace qf
