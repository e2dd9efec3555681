// A hex cell fetched again before its yard opens, against the devserver's hex world:
// scouting opens a tribe's, a friend's and another player's yard in their modes with the
// cell id; a cell that changed hands or holds no yard is refused with the road's message.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/hud_fixture.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "support/game_roots.hpp"
#include "support/message_boxes.hpp"

namespace qf {
namespace {

using Json = value::Json;

// The client's map is built from the header of the 40 by 40 world set up on the devserver, in
// which the owner has a home. The fixture and the current map share one store, so the cells the
// helpers return are the map's own objects. What a test changes on the server afterwards stays
// unknown to them until something fetches the cell again.
class HexCellLoadTest : public test::HudTest {
 protected:
  static constexpr int kSide = 40;
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    // The seed and size go in before the owner is moved, so the home id belongs to this world and
    // the header fetched below describes it.
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    home = moveToHexMap(owner.id);
    MapRoomManager::instance().init(true, server.baseUrl() + "worldmapv3/header.json");
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    // The header as the map fetches it: a plain GET.
    store = std::make_shared<MapRoom3Data>(
        json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body));
    MapRoom3::current()->setData(store);
  }
  int moveToHexMap(std::int64_t id) {
    return server.control("hexworld", {{"id", std::to_string(id)}, {"version", "3"}})["home"]["cellid"].get<int>();
  }
  // Ids count from 1 along the rows, hence the id - 1. With a side of 40, id 40 is column 39 of
  // row 0 and id 41 is column 0 of row 1.
  MapRoom3Cell* cellOf(int id) { return store->GetMapRoom3Cell((id - 1) % kSide, (id - 1) / kSide); }
  // The cell as the map last heard of it.
  MapRoom3Cell* fetched(int id) {
    // The form field holds a JSON list with its brackets percent-encoded, so id 41 goes out as
    // cellids=[41]. It is sent with the owner's token.
    const test::RawReply r = test::rawHttp(
        server.port(), "POST", "/worldmapv3/getcells", "cellids=%5B" + std::to_string(id) + "%5D",
        {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    store->ParseCellData(json::decode(r.body));
    return cellOf(id);
  }
  // Form fields are text, so the id is compared as text. A load posted without a cellid falls back
  // to an empty string and matches no cell.
  Json loadsOf(int cellId) {
    Json out = Json::array();
    for (const Json& f : test::postedForms(server, "/base/load"))
      if (f.value("cellid", Json("")) == std::to_string(cellId)) out.push_back(f);
    return out;
  }
  // Returns the first cell of type 104, or 0 if the world has none. No cell has id 0, so callers
  // check for a result above 0.
  int wildFortification() {
    for (int id = 1; id <= kSide * kSide; ++id) {
      const MapRoom3Cell* c = cellOf(id);
      if (c->cellType() == 104) return id;
    }
    return 0;
  }

  int home = 0;
  std::shared_ptr<MapRoom3Data> store;
};

TEST_F(HexCellLoadTest, ScoutingOpensEachYardInItsModeWithTheCellId) {
  const auto friendly = server.addPlayer("Fenn");
  const auto stranger = server.addPlayer("Ash");
  const int friendsHome = moveToHexMap(friendly.id);
  const int strangersHome = moveToHexMap(stranger.id);
  // This pairing is what sets Fenn's case apart from Ash's: both are homes of other players, yet
  // one must open in help mode and the other in view mode.
  server.control("hexworld", {{"friends", std::to_string(owner.id) + "," + std::to_string(friendly.id)}});
  const struct {
    const char* name;
    int cell;
    const char* mode;
    // The base id expected in the load request. 0 means it is not known beforehand, and then it is
    // only compared with the id the fetched cell carries.
    double base;
  } cases[] = {
      {"a tribe's fortification", wildFortification(), "wmview", 0},
      {"a friend's home", friendsHome, "help", static_cast<double>(friendly.id)},
      {"another player's home", strangersHome, "view", static_cast<double>(stranger.id)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.cell, 0);
    MapRoom3Cell* cell = cellOf(c.cell);
    EXPECT_FALSE(cell->isDataLoaded()) << "scouting fetches the cell first";
    BASE::_loading() = false;
    // An empty load object marks that no yard reply has come yet. Left filled by the case before,
    // it would end the second wait below at once.
    BASE::loadObject() = Json::object();
    cell->LoadForAttack();
    ASSERT_TRUE(waitFor([&] { return !loadsOf(c.cell).empty(); }));
    const Json form = loadsOf(c.cell).back();
    EXPECT_EQ(GLOBAL::_loadmode(), c.mode);
    if (c.base != 0) EXPECT_EQ(form["baseid"], value::numberToText(c.base));
    // The cell had no data before the call, so this id can only have come from the fetch that
    // precedes the yard's load.
    EXPECT_EQ(form["baseid"], value::numberToText(cell->baseID()));
    EXPECT_EQ(GLOBAL::_currentCell().get(), cell);
    EXPECT_EQ(BASE::yardType(), cell->cellType());
    // The yard's reply is in before the next scouting.
    ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
    // A halt also ends the wait above, so a load that failed shows up here at once and not as a
    // timeout.
    EXPECT_FALSE(GLOBAL::_halt());
  }
  EXPECT_TRUE(test::messageBoxTexts().empty());
}

TEST_F(HexCellLoadTest, ACellThatChangedHandsOrHoldsNoYardIsRefusedAndNothingLoads) {
  const auto stranger = server.addPlayer("Ash");
  // One of the player's own holdings, known to the map as such ...
  int taken = 0;
  for (int id = 1; id <= kSide * kSide && !taken; ++id)
    if (cellOf(id)->cellType() == 102 && id != home) taken = id;
  ASSERT_GT(taken, 0);
  // The same holding is recorded twice, differing only in uid. The first record is fetched into
  // the client's store, the second is left on the server, so the client still believes the cell is
  // its own when it tries to enter.
  const std::string asOwn = json::encode(Json{{"b", 102}, {"bid", 777}, {"uid", owner.id}, {"l", 3}});
  server.control("hexworld", {{"cellid", std::to_string(taken)}, {"record", asOwn}});
  ASSERT_TRUE(fetched(taken)->isOwnedByPlayer());
  // ... then given to another owner.
  const std::string asTheirs = json::encode(Json{{"b", 102}, {"bid", 777}, {"uid", stranger.id}, {"l", 3}});
  server.control("hexworld", {{"cellid", std::to_string(taken)}, {"record", asTheirs}});
  // A locked cell, and a cell with nothing on it.
  int locked = 0;
  for (int id = 1; id <= kSide * kSide && !locked; ++id)
    if (cellOf(id)->cellType() == 103) locked = id;
  ASSERT_GT(locked, 0);
  const std::string lockedRecord = json::encode(Json{{"b", 103}, {"bid", 4000000 + locked}, {"uid", 0}, {"lo", 1}});
  server.control("hexworld", {{"cellid", std::to_string(locked)}, {"record", lockedRecord}});
  int empty = 0;
  // Altitudes from 51 up are blocked, so a lower one is picked: the refusal must come from the
  // missing yard, not from the terrain.
  for (int id = 1; id <= kSide * kSide && !empty; ++id)
    if (cellOf(id)->cellType() == 100 && cellOf(id)->cellHeightBits() < 51 && id != home) empty = id;

  const struct {
    const char* name;
    int cell;
    bool build;
    const char* message;  // its key
  } cases[] = {
      {"entering a cell now another's", taken, true, "mr3_base_locked_cannot_enter"},
      {"scouting a locked cell", locked, false, "mr3_base_locked_cannot_attack"},
      {"entering a locked cell", locked, true, "mr3_base_locked_cannot_enter"},
      {"scouting an empty cell", empty, false, "mr3_base_locked_cannot_attack"},
      {"entering an empty cell", empty, true, "mr3_base_locked_cannot_enter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Message boxes add up over the cases, so a new one is recognised by the count growing past
    // this value.
    const std::size_t before = test::messageBoxTexts().size();
    MapRoom3Cell* cell = cellOf(c.cell);
    if (c.build)
      cell->LoadForBuild();
    else
      cell->LoadForAttack();
    // Read straight after the call, before any waiting, so the box has to go up within the call
    // itself and not with the reply.
    EXPECT_NE(PLEASEWAIT::_mc(), nullptr) << "the wait box is up while the cell loads";
    ASSERT_TRUE(waitFor([&] { return test::messageBoxTexts().size() > before; }));
    EXPECT_EQ(test::messageBoxTexts().back(), test::english(c.message));
    EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
  }
  // The fetch made for entering has also corrected the map: the stale ownership is gone, though
  // the load was refused.
  EXPECT_FALSE(cellOf(taken)->isOwnedByPlayer());
  EXPECT_EQ(test::postedForms(server, "/base/load").size(), 0u);
  EXPECT_EQ(GLOBAL::_currentCell().get(), nullptr);
}

TEST_F(HexCellLoadTest, AFailedFetchClosesTheWaitBoxWithTheRoadsMessage) {
  // Only one request fails. The cell is the owner's home and would otherwise open, so the message
  // can come from nothing but the failed fetch.
  server.inject("worldmapv3/getcells", {.status = 500, .count = 1});
  cellOf(home)->LoadForBuild();
  ASSERT_TRUE(waitFor([] { return !test::messageBoxTexts().empty(); }));
  EXPECT_EQ(test::messageBoxTexts().back(), test::english("mr3_base_locked_cannot_enter"));
  EXPECT_EQ(PLEASEWAIT::_mc(), nullptr);
}

TEST_F(HexCellLoadTest, EnteringTheOwnHomeCellLoadsItInBuildMode) {
  BASE::_loading() = false;
  BASE::loadObject() = Json::object();
  cellOf(home)->LoadForBuild();
  ASSERT_TRUE(waitFor([&] { return !loadsOf(home).empty(); }));
  EXPECT_EQ(loadsOf(home).back()["type"], "build");
  // A home's base id is its owner's player id, the same rule the friend's and stranger's cases
  // above rely on.
  EXPECT_EQ(loadsOf(home).back()["baseid"], std::to_string(owner.id));
  EXPECT_EQ(GLOBAL::_loadmode(), "build");
  ASSERT_TRUE(waitFor([] { return !BASE::loadObject().empty() || GLOBAL::_halt(); }));
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_EQ(BASE::loadObject()["usemap"], 1);
}

}  // namespace
}  // namespace qf
