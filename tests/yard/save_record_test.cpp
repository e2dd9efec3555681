// The save record built from the yard model: the order of its names, which names each mode
// and map sends, the values the yard computes, champions, housing and map cells.
#include <sstream>

#include "ai/ATTACK.hpp"
#include "baseBuffs/BaseBuffHandler.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/HOUSING.hpp"
#include "frontPage/FrontPageHandler.hpp"
#include "kingOfTheHill/KOTHHandler.hpp"
#include "replayableEvents/ReplayableEventHandler.hpp"
#include "replayableEvents/ReplayableEventLibrary.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREEPS.hpp"
#include "player/Player.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "rewarding/RewardHandler.hpp"
#include "shell/JSON.hpp"
#include "marketing/GIFTS.hpp"
#include "support/support.hpp"
#include "yard/BASE.hpp"
#include "yard/UPDATES.hpp"
#include "yard/WORKERS.hpp"
#include "yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Builds save records from a yard model set up in memory and checks which names they hold, in what
// order and with what values. A record is an ordered list of name and value pairs, so the helpers
// here extract the names, look one up, or decode a value sent as JSON text. Building a record is
// not a plain read: it corrects balances, takes over pending purchases and counters, and removes
// flung monsters from map cells. Several tests therefore build a second record to see what is
// carried again and what is not taken twice.
std::vector<std::string> names(const BASE::SaveRecord& r) {
  std::vector<std::string> out;
  for (const auto& [n, v] : r) out.push_back(n);
  return out;
}

// Reads the expected names, one per line, skipping blank lines. The path starts at the source
// directory, so the test does not depend on where it is run from.
std::vector<std::string> golden(const std::string& file) {
  std::istringstream in(test::readFile(std::string(QF_SOURCE_DIR) + "/tests/yard/golden/" + file));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// Returns a pointer into the record, or nullptr when the name is absent. The pointer lives only as
// long as the record, so keep the record in a local variable before calling this.
const Json* find(const BASE::SaveRecord& r, const std::string& name) {
  for (const auto& [n, v] : r)
    if (n == name) return &v;
  return nullptr;
}
bool has(const BASE::SaveRecord& r, const std::string& name) { return find(r, name) != nullptr; }
// A value sent as JSON text, decoded.
Json decoded(const BASE::SaveRecord& r, const std::string& name) {
  // A missing name fails the test but returns a null value, so the remaining checks still run. The
  // result is a copy, which makes it fine to pass a record that was just built as a temporary.
  const Json* v = find(r, name);
  if (!v) {
    ADD_FAILURE() << name << " is missing";
    return Json();
  }
  return JSON::decode(v->get<std::string>());
}

class SaveRecordTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    // A new player for each test, so monster data filled in by one does not reach the next.
    GLOBAL::player() = std::make_shared<Player>();
  }
};

TEST_F(SaveRecordTest, BuildModeOnAFirstGenerationMainYardSendsTheFixedNamesInOrder) {
  // Compares whole lists, so an added, missing or moved name fails.
  EXPECT_EQ(names(BASE::BuildSaveRecord()), golden("save_record_build_main.txt"));
}

TEST_F(SaveRecordTest, OptionalNamesTakeTheirPlacesAndTheHandlersFollow) {
  GIFTS::_giftsAccepted() = Json::array({1});
  GIFTS::_sentGiftsAccepted() = Json::array({2});
  GIFTS::_sentInvitesAccepted() = Json::array({3});
  // The closing true is what adds "inv=1" to the purchase sent below; a purchase with false goes
  // out as code and quantity only.
  BASE::_pendingPurchase() = PendingPurchase{"SP4", 1, 1, "store", true};
  BASE::_pendingPromo() = 1;
  BASE::_pendingFBPromo() = 1;
  BASE::_pendingFBPromoIDs() = {Json(7)};
  // A change in the Ashdeep set is what brings "iresources" into the record; with none, the name
  // is left out.
  BASE::_isavedDeltaResources().amount(2).Set(5);
  FrontPageHandler::initialize();  // the events category always has a record
  ReplayableEventHandler::activeEvent() = ReplayableEventLibrary::VERUVA_VOVER();  // the events always have a record at home
  KOTHHandler::instance().totalLoot = 3;  // moves its stats on, and adds no member of its own

  const BASE::SaveRecord r = BASE::BuildSaveRecord();
  EXPECT_EQ(names(r), golden("save_record_build_main_full.txt"));
  EXPECT_EQ(decoded(r, "purchase"), Json::array({"SP4", 1, "inv=1"}));
  EXPECT_EQ(decoded(r, "iresources"), Json({{"r2", 5}}));  // caps of 0 are left out
  EXPECT_EQ(decoded(r, "fbpromos"), Json::array({7}));
  EXPECT_EQ(*find(r, "purchasecomplete"), 1);
  // This flag and the timer stat below are set by building the record, not by the test.
  EXPECT_TRUE(GLOBAL::_displayedPromoNew());
  EXPECT_EQ(GLOBAL::StatGet("fbpromotimer"), GLOBAL::t());
}

// Which names a record holds in each mode, yard type and map generation.
TEST_F(SaveRecordTest, NamesFollowTheModeTheYardAndTheMap) {
  // Each case gives the four inputs that decide the names, then the names worth checking. Names in
  // neither list are not looked at, so a case does not describe a full record.
  struct Case {
    const char* what;
    const char* mode;
    // Kept apart from the mode because the two can differ: the Ashdeep raid runs in "wmattack" but
    // was loaded as "iwmattack", and that turns the type sent from "wm" into "iwm".
    const char* loadmode;
    std::uint32_t yard;
    int map;
    std::vector<std::string> present, absent;
    const char* type;  // "" when no type is sent
  };
  const std::vector<Case> cases = {
      {"attack, first map",
       "attack",
       "attack",
       EnumYardType::MAIN_YARD,
       1,
       {"attackreport", "protect", "attackid", "attackcreatures", "attackloot", "lootreport", "mushrooms"},
       {"destroyed", "monsterupdate"},
       ""},
      {"raid, first map", "wmattack", "wmattack", EnumYardType::MAIN_YARD, 1, {"destroyed"}, {}, "wm"},
      {"raid, second map",
       "wmattack",
       "wmattack",
       EnumYardType::MAIN_YARD,
       2,
       {"destroyed", "monsterupdate", "buildingresources"},
       {"attackcreatures"},
       ""},
      {"Ashdeep raid, first map",
       "wmattack",
       "iwmattack",
       EnumYardType::MAIN_YARD,
       1,
       {"destroyed"},
       {},
       "iwm"},
      {"outpost attack", "attack", "attack", EnumYardType::OUTPOST, 2, {"destroyed"}, {"champion"}, ""},
      {"Ashdeep yard",
       "build",
       "ibuild",
       EnumYardType::ASHDEEP_YARD,
       1,
       {"champion"},
       {"attackreport"},
       "ashdeep"},
      {"Ashdeep outpost",
       "build",
       "ibuild",
       EnumYardType::ASHDEEP_OUTPOST,
       2,
       {"champion"},
       {"destroyed"},
       "ashdeep"},
      {"surface outpost", "build", "build", EnumYardType::OUTPOST, 2, {}, {"champion", "destroyed"}, ""},
      {"third map attack",
       "attack",
       "attack",
       EnumYardType::PLAYER,
       3,
       {"buildinghealthdata", "healtime"},
       {"mushrooms", "buildingdata", "attackcreatures"},
       ""},
      {"third map build",
       "build",
       "build",
       EnumYardType::PLAYER,
       3,
       {"mushrooms", "buildingdata", "buildinghealthdata", "healtime"},
       {"monsterupdate"},
       ""},
  };
  // The fixture is not reset between cases. That works because every case sets all four inputs; a
  // case that touched other state would pass it on to those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLOBAL::setMode(c.mode);
    GLOBAL::_loadmode() = c.loadmode;
    BASE::yardType() = c.yard;
    MapRoomManager::instance().setMapRoomVersion(c.map);
    const BASE::SaveRecord r = BASE::BuildSaveRecord();
    for (const std::string& n : c.present) EXPECT_TRUE(has(r, n)) << n;
    for (const std::string& n : c.absent) EXPECT_FALSE(has(r, n)) << n;
    // Looks at the first character, so an empty text means that the name itself must be absent,
    // not sent empty.
    if (*c.type) {
      // Stops here when the name is missing, because the next line reads through the pointer.
      ASSERT_TRUE(has(r, "type"));
      EXPECT_EQ(*find(r, "type"), c.type);
    } else {
      EXPECT_FALSE(has(r, "type"));
    }
  }
}

TEST_F(SaveRecordTest, TheRecordCarriesTheYardsOwnValues) {
  // Resource 1 starts at -40. The record raises it to 0 and reports the 40 as a gain, while the
  // charge on resource 2 shows up as -30.
  give(1, -40, 10000);
  give(2, 100, 10000);
  BASE::Charge(2, 30);
  BASE::_buildingsStored()["b17"].Set(2);
  BASE::_buildingsStored()["bl17"].Set(3);
  // A stored count of 0 is left out of "researchdata", so only b17 and bl17 are expected.
  BASE::_buildingsStored()["b18"].Set(0);
  GLOBAL::StatSet("visits", 4);
  UPDATES::_lastUpdateID() = 12;
  TUTORIAL::_stage() = 40;

  const BASE::SaveRecord r = BASE::BuildSaveRecord();
  const Json resources = decoded(r, "resources");
  EXPECT_EQ(resources["r1"], 40);  // the correction of the negative balance counts as a change
  EXPECT_EQ(resources["r2"], -30);
  // The correction is written back to the yard, not only to the record.
  EXPECT_EQ(BASE::_resources().get(1), 0);
  EXPECT_EQ(decoded(r, "researchdata"), Json({{"b17", 2}, {"bl17", 3}}));
  EXPECT_EQ(decoded(r, "stats")["other"]["visits"], 4);
  EXPECT_EQ(*find(r, "lastupdate"), 12);
  EXPECT_EQ(*find(r, "tutorialstage"), 40);
  EXPECT_EQ(*find(r, "champion"), "null");  // no champion: still sent
  EXPECT_FALSE(has(r, "iresources"));       // no Ashdeep change
}

// The loot sent is the loot gained plus the attacker's own changes: 300 - 50 = 250. The loot
// report keeps the full 300.
TEST_F(SaveRecordTest, AttackRecordsCarryLootAndTheAttackersChanges) {
  GLOBAL::setMode("attack");
  GLOBAL::_loadmode() = "attack";
  BASE::_ownerName() = "Wren";
  ATTACK::_loot()["r1"].Set(300);
  ATTACK::_deltaLoot()["r1"].Set(300);
  ATTACK::lootBooks().deltaDirty = true;  // credited since the last save
  GLOBAL::_attackersDeltaResources().holders["r1"].Set(-50);
  // The amounts above are written directly, so the test also marks them as changed, here and for
  // the loot.
  GLOBAL::_attackersDeltaResources().dirty = true;
  const BASE::SaveRecord r = BASE::BuildSaveRecord();
  EXPECT_EQ(decoded(r, "attackloot")["r1"], 250);
  EXPECT_EQ(decoded(r, "lootreport"),
            Json({{"r1", 300}, {"r2", 0}, {"r3", 0}, {"r4", 0}, {"isAshdeep", false}, {"name", "Wren"}}));
  EXPECT_EQ(*find(r, "protect"), 0);
}

// Whatever a record takes from the yard is held until a save is confirmed. The second record thus
// merges old and new: achievements 1 and 2, and 30 + 12 = 42 for the time played.
TEST_F(SaveRecordTest, SideEffectsAreSentAgainUntilASaveIsConfirmed) {
  BASE::_pendingPurchase() = PendingPurchase{"IB", 25, 1, "building", false};
  ACHIEVEMENTS::state().finished = {1};
  GLOBAL::_timePlayed() = 30;
  // The result is dropped on purpose; the call matters for moving the purchase, the achievement
  // and the time out of their pending places.
  BASE::BuildSaveRecord();  // its post fails: nothing confirms it

  BASE::Purchase("IU", 3, "upgrade");  // waits: the record still carries the first one
  ACHIEVEMENTS::state().finished = {2};
  GLOBAL::_timePlayed() = 12;
  const BASE::SaveRecord again = BASE::BuildSaveRecord();
  EXPECT_EQ(decoded(again, "purchase"), Json::array({"IB", 25}));
  EXPECT_EQ(decoded(again, "achieved"), Json::array({1, 2}));
  EXPECT_EQ(*find(again, "timeplayed"), 42);
  // The second purchase stays in the pending slot, as only one can travel with a record.
  ASSERT_TRUE(BASE::_pendingPurchase());
  EXPECT_EQ(BASE::_pendingPurchase()->itemCode, "IU");
  // The 12 has moved into the held total, so the counter starts again from 0 and is not added
  // twice.
  EXPECT_EQ(GLOBAL::_timePlayed(), 0);
}

TEST_F(SaveRecordTest, OnTheSecondMapHousingStandsForTheMonsters) {
  MapRoomManager::instance().setMapRoomVersion(2);
  HOUSING::_housingCapacity().Set(120);
  GLOBAL::player()->fillMonsterData(Json{{"C1", 4}});
  // Two hatcheries, one idle and one producing, to show both shapes of an entry in "h": an idle
  // one is an empty name and 0, a busy one adds its queue.
  auto idle = std::make_unique<BUILDING13>();
  idle->_id = 4;
  auto busy = std::make_unique<BUILDING13>();
  busy->_id = 9;
  busy->_inProduction = "C2";
  busy->_countdownProduce.Set(30);
  busy->_productionStage.Set(1);
  busy->_monsterQueue = Json::array({Json::array({"C2", 3})});
  // adopt() takes over ownership and returns the building, which is then registered so that the
  // record can find it.
  InstanceManager::addInstance(BASE::adopt(std::move(idle)));
  InstanceManager::addInstance(BASE::adopt(std::move(busy)));

  const Json housing = decoded(BASE::BuildSaveRecord(), "monsters");
  EXPECT_EQ(housing["saved"], GLOBAL::t());
  EXPECT_EQ(housing["housed"], Json({{"C1", 4}}));
  EXPECT_EQ(housing["space"], 120);
  EXPECT_EQ(housing["hcount"], 2);
  EXPECT_EQ(housing["h"], Json::array({Json::array({"", 0}),
                                       Json::array({"C2", 30, Json::array({Json::array({"C2", 3})})})}));
  // "h", "hid" and "hstage" run in parallel: position 0 is hatchery 4 and position 1 is hatchery 9
  // in all three.
  EXPECT_EQ(housing["hid"], Json::array({4, 9}));
  EXPECT_EQ(housing["hstage"], Json::array({0, 1}));
  EXPECT_EQ(housing["hcc"], Json::array());
  EXPECT_EQ(housing["finishtime"], 0);  // no worker has a job

  // One worker on a site with two countdowns: they are added together, 50 + 20, so the finish time
  // is 70 after now.
  BFOUNDATION& site = BASE::adopt(std::make_unique<BFOUNDATION>());
  site._countdownUpgrade.Set(50);
  site._countdownFortify.Set(20);
  WORKERS::_workers().push_back({nullptr, &site});
  EXPECT_EQ(decoded(BASE::BuildSaveRecord(), "monsters")["finishtime"], GLOBAL::t() + 70);
}

// Ten C1 at the start and four still available mean six were flung. The cells are emptied in list
// order: the first gives all its 4, the second the other 2 and keeps 3.
TEST_F(SaveRecordTest, FlungMonstersAreTakenOffTheAttackersCellsOnce) {
  MapRoomManager::instance().setMapRoomVersion(2);
  GLOBAL::setMode("attack");
  GLOBAL::_loadmode() = "attack";
  // The player's outposts as the map made them: flinger level 5 reaches ring 5.
  auto cell = [](int id, int held, bool protectedCell) {
    auto c = std::make_shared<MapRoomCell>();
    c->setCellXY(40 + id, 60);
    c->Setup(Json{{"bid", id},
                  {"b", 3},
                  {"mine", 1},
                  {"f", 5},
                  {"p", protectedCell ? 1 : 0},
                  {"i", 150},
                  {"m",
                   {{"saved", GLOBAL::Timestamp()},
                    {"housed", {{"C1", held}}},
                    {"space", 100},
                    {"hcount", 0},
                    {"h", Json::array()},
                    {"hstage", Json::array()},
                    {"hid", Json::array()},
                    {"hcc", Json::array()},
                    {"overdrivepower", 1},
                    {"overdrivetime", 0}}}});
    return CellData{c, 3};
  };
  GLOBAL::_attackerCellsInRange() = {cell(11, 4, true), cell(12, 5, false)};
  // Shared pointers to the same cells, so the checks at the end see what the record changed in
  // them.
  const std::shared_ptr<MapRoomCell> first = GLOBAL::_attackerCellsInRange()[0].cell;
  const std::shared_ptr<MapRoomCell> second = GLOBAL::_attackerCellsInRange()[1].cell;
  // Confirms that Setup filled in the monsters; otherwise the counts below would mean nothing.
  ASSERT_EQ(second->monsters().get("C1"), 5);
  GLOBAL::_attackerMapCreaturesStart()["C1"].Set(10);
  ATTACK::_curCreaturesAvailable() = Json{{"C1", 4}};

  const Json updates = decoded(BASE::BuildSaveRecord(), "monsterupdate");
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0]["baseid"], 11);
  EXPECT_EQ(updates[0]["m"]["housed"], Json::object());  // all four flung from the first cell
  // The protected cell sends its "p" although the cell itself loses the protection, as checked
  // below; the cell that had none sends no "p".
  EXPECT_EQ(updates[0]["p"], 1);
  EXPECT_EQ(updates[1]["m"]["housed"], Json({{"C1", 3}}));
  EXPECT_FALSE(updates[1].contains("p"));
  // The starting count drops to what is available, so the next record finds 4 - 4 = 0 flung and
  // leaves the cells alone.
  EXPECT_EQ(GLOBAL::_attackerMapCreaturesStart().get("C1"), 4);
  // The cells themselves changed, in both forms; a second record takes nothing again (the
  // unconfirmed updates travel with it as they were).
  EXPECT_FALSE(first->isProtected);
  EXPECT_EQ(first->monsters().get("C1"), 0);
  EXPECT_EQ(first->hpMonsters(), Json::object());
  EXPECT_EQ(second->monsters().get("C1"), 3);
  EXPECT_EQ(second->hpMonsters(), Json({{"C1", 3}}));
  EXPECT_EQ(decoded(BASE::BuildSaveRecord(), "monsterupdate"), updates);
  EXPECT_EQ(second->monsters().get("C1"), 3);
  EXPECT_EQ(GLOBAL::_attackerMapCreaturesStart().get("C1"), 4);
}

TEST_F(SaveRecordTest, DestroyedFollowsNinetyPercentDamage) {
  GLOBAL::setMode("wmattack");
  GLOBAL::_loadmode() = "wmattack";
  auto tower = std::make_unique<BFOUNDATION>();
  tower->_type = 20;
  // The yard owns the building from here on, and the reference lets the loop change its health
  // between records.
  BFOUNDATION& b = BASE::adopt(std::move(tower));
  InstanceManager::addInstance(b);
  struct Case {
    double health;  // of 100
    int destroyed;
  };
  // The two sides of the limit: health 10 of 100 is 90 percent damage and counts as destroyed, 11
  // is 89 percent and does not.
  for (const Case& c : {Case{10, 1}, Case{11, 0}}) {
    b.maxHealth = 100;
    b.health = c.health;
    const BASE::SaveRecord r = BASE::BuildSaveRecord();
    EXPECT_EQ(*find(r, "destroyed"), c.destroyed) << c.health;
  }
}

}  // namespace
}  // namespace qf
