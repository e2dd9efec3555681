// The takeover of a destroyed cell: the price table (a tribe's level or a player's cell
// value, the minimum and the cap, beside home, the conquest power, the Radud price), the
// neighbours of the home cell, the check of the player's stock, and the devserver pricing
// and granting it on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/english.hpp"
#include "support/alliances.hpp"
#include "alliances/POWERUPS.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/PopupTakeover.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/loads_asked.hpp"
#include "ui/Button.hpp"
#include "ui/frame.hpp"
#include "world_moves_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

class TakeoverTest : public test::WorldMovesTest {
 protected:
  void SetUp() override {
    WorldMovesTest::SetUp();
    GLOBAL::setMode("build");
  }
  // The cell stands alone and is not entered in any map. It gets its coordinates first and then
  // reads the record.
  static std::shared_ptr<MapRoomCell> cellAt(int x, int y, const Json& record) {
    auto cell = std::make_shared<MapRoomCell>();
    cell->setCellXY(x, y);
    cell->Setup(record);
    return cell;
  }
  // Sets the client's stock alone. The server's stock comes from seedYard(), so a test can let the
  // two differ.
  static void stock(double each) {
    for (const char* r : {"r1", "r2", "r3", "r4"}) (*GLOBAL::_resources())[r].Set(each);
  }
  // Rows are numbered from 1, matching r1 to r4. The markup is returned rather than the plain text
  // because the colour is part of what is tested.
  static std::string costMarkup(const PopupTakeover& p, int row) {
    return p.child<Sprite>("mcR" + std::to_string(row))->getChild<TextField>("tCost")->htmlText();
  }
  // A destroyed tribe yard of the level, two columns from home, on the server and as the map
  // shows it.
  std::shared_ptr<MapRoomCell> destroyedTribe(int level, const Json& more = Json::object()) {
    // Two columns away is close enough for a flinger of 3 but not beside home, so the price is not
    // halved.
    const int x = static_cast<int>(GLOBAL::_mapHome().x) + 2, y = static_cast<int>(GLOBAL::_mapHome().y);
    // The id is built from the position: column 6, row 10 gives 2001006. Here b is 1 for a tribe,
    // d marks a destroyed yard, p a protected one and lo the player holding it.
    Json fields{{"i", 130}, {"b", 1}, {"bid", 2000000 + y * 100 + x}, {"n", "Zoda"}, {"l", level}, {"d", 1}, {"p", 0}, {"lo", 0}};
    // The caller's fields replace the defaults, for example d = 0 for a yard that still stands.
    for (const auto& [k, v] : more.items()) fields[k] = v;
    const Json stored =
        server.control("worldcell", {{"x", std::to_string(x)}, {"y", std::to_string(y)}, {"fields", fields.dump()}});
    // The client's cell is built from the server's answer, so both sides start from the same
    // record.
    return cellAt(x, y, stored["cell"]);
  }
};

// Standing beside home halves the resource price and the conquest power takes off a quarter.
// Halving comes after the minimum: a value of 1,000,000 beside home costs 500,000. The cap of
// 65,000,000 binds a player's cell value but not a tribe's level, which reaches 69,750,000. The
// Radud price grows more slowly: twice the resources, 14,000,000 to 28,000,000, raises it from
// 1,476 to 1,914.
TEST_F(TakeoverTest, ThePriceTable) {
  const Point home{4, 10};
  GLOBAL::_mapHome() = home;
  // Stands for a record without a value field, which must cost the same as a value of 0.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    int base;
    double level, value;
    Point at;
    bool conquest;
    std::int64_t resources, radud;
  } cases[] = {
      {"value 10,000,000", 3, 0, 1e7, {40, 40}, false, 28000000, 1914},
      {"beside home", 3, 0, 1e7, {5, 10}, false, 14000000, 1476},
      {"with the conquest power", 3, 0, 1e7, {40, 40}, true, 21000000, 1718},
      {"value 1,000,000", 3, 0, 1e6, {40, 40}, false, 1000000, 549},
      {"value 1,000,000 beside home", 3, 0, 1e6, {4, 11}, false, 500000, 423},
      {"value 200,000,000 at the cap", 3, 0, 2e8, {40, 40}, false, 65000000, 2625},
      {"value 0", 3, 0, 0, {40, 40}, false, 1000000, 549},
      {"value -5", 3, 0, -5, {40, 40}, false, 1000000, 549},
      {"no value", 3, 0, nan, {40, 40}, false, 1000000, 549},
      {"tribe level 28", 1, 28, 0, {40, 40}, false, 1000000, 549},
      {"tribe level 40", 1, 40, 0, {40, 40}, false, 7750000, 1183},
      {"tribe level 150, above the cap", 1, 150, 0, {40, 40}, false, 69750000, 2695},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Powers are static, so without this the conquest row would make the rows after it cheaper.
    POWERUPS::Clear();
    if (c.conquest) test::holdPowerInEveryMode(POWERUPS::ALLIANCE_CONQUEST);
    Json record{{"b", c.base}, {"bid", 5}, {"n", "Owner"}, {"i", 130}, {"l", c.level}, {"d", 1}};
    if (!std::isnan(c.value)) record["v"] = c.value;
    const auto popup = PopupTakeover::create(cellAt(static_cast<int>(c.at.x), static_cast<int>(c.at.y), record));
    EXPECT_EQ(popup->_resourceCost.Get(), c.resources);
    EXPECT_EQ(popup->_radudCost.Get(), c.radud);
  }
}

// The cells directly above and below are neighbours in any column. For the side columns the rows
// depend on the home column: from even column 4 they are rows 9 and 10, from odd column 5 rows 10
// and 11. Home is not its own neighbour.
TEST_F(TakeoverTest, TheSixNeighboursOfHomeOnTheOffsetColumns) {
  const struct {
    Point home;
    int x, y;
    bool adjacent;
  } cases[] = {
      {{4, 10}, 3, 9, true},   {{4, 10}, 5, 9, true},   {{4, 10}, 4, 9, true},  {{4, 10}, 4, 11, true},
      {{4, 10}, 3, 10, true},  {{4, 10}, 5, 10, true},  {{4, 10}, 3, 11, false}, {{4, 10}, 4, 10, false},
      {{5, 10}, 4, 11, true},  {{5, 10}, 6, 11, true},  {{5, 10}, 4, 9, false},  {{5, 10}, 6, 10, true},
      // No wrap across the seam.
      {{0, 10}, 99, 10, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PopupTakeover::AdjacentToHome(c.x, c.y, c.home), c.adjacent)
        << "home " << c.home.x << "," << c.home.y << " cell " << c.x << "," << c.y;
}

TEST_F(TakeoverTest, OneUnitShortOfTheExactPriceRefusesAndShowsThatRowInRed) {
  // The server holds the exact price of a level 40 tribe, 7,750,000 of each. The shortage set
  // below exists in the client alone, so the refusal comes from the client's own check.
  server.seedYard(playerId, 0, R"({"flinger":3,"resources":{"r1":7750000,"r2":7750000,"r3":7750000,"r4":7750000}})");
  const auto cell = destroyedTribe(40);
  stock(7750000);
  (*GLOBAL::_resources())["r3"].Set(7749999);
  // Counted before the popup's blocker is added, so an equal count at the end means that blocker
  // went with the popup.
  const std::size_t blockersBefore = GLOBAL::_blockerList().size();
  GLOBAL::BlockerAdd(GLOBAL::_layerTop());
  const auto popup = PopupTakeover::create(cell);
  GLOBAL::_layerTop()->addChild(popup);
  popup->child<Button>("bResources")->dispatchEvent(Event(events::kClick));
  EXPECT_EQ(lastMessage(), test::english("newmap_take4"));
  EXPECT_NE(costMarkup(*popup, 3).find("FF0000"), std::string::npos);
  for (int row : {1, 2, 4}) EXPECT_NE(costMarkup(*popup, row).find("000000"), std::string::npos) << row;
  EXPECT_EQ(popup->parent(), GLOBAL::_layerTop().get()) << "the popup stays for another try";
  // Gives a request time to arrive before its absence is checked.
  settle();
  EXPECT_TRUE(forms("/worldmapv2/takeovercell").empty());

  // With the exact price of each the request goes, and the server takes its own price.
  closeMessages();
  stock(7750000);
  test::traceLoads();
  popup->child<Button>("bResources")->dispatchEvent(Event(events::kClick));
  // The popup leaves its parent when the takeover is finished, so this is the signal to wait for.
  ASSERT_TRUE(waitFor([&] { return popup->parent() == nullptr; }));
  const Json sent = forms("/worldmapv2/takeovercell");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["baseid"], Json(std::to_string(static_cast<std::int64_t>(cell->baseID()))));
  // The amounts travel as JSON text inside one form field and have to be parsed before they are
  // compared.
  EXPECT_EQ(Json::parse(sent[0]["resources"].get<std::string>()),
            (Json{{"r1", 7750000}, {"r2", 7750000}, {"r3", 7750000}, {"r4", 7750000}}));
  // Exactly the price was in stock, so the server's yard ends at zero in each resource.
  EXPECT_EQ(storedYard()["resources"], (Json{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}}));
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockersBefore);
}

TEST_F(TakeoverTest, ASuccessOpensTheNewOutpostInBuildModeWithEveryCapRaised) {
  server.seedYard(playerId, 0, R"({"flinger":3,"credits":5000,"resources":{"r1":9000000,"r2":9000000,"r3":9000000,"r4":9000000}})");
  const auto cell = destroyedTribe(40);
  stock(9000000);
  // Starting from 10,000,000, the expected 12,000,000 shows that the takeover adds 2,000,000 to
  // each cap.
  for (const char* r : {"r1max", "r2max", "r3max", "r4max"}) (*GLOBAL::_resources())[r].Set(10000000);
  // Emptied so that the single entry found below must come from this takeover.
  GLOBAL::_mapOutpost().clear();
  GLOBAL::BlockerAdd(GLOBAL::_layerTop());
  const auto popup = PopupTakeover::create(cell);
  GLOBAL::_layerTop()->addChild(popup);
  test::traceLoads();
  // The argument chooses the payment: false pays with resources, true with Radud.
  popup->TakeOverConfirm(false);
  ASSERT_TRUE(waitFor([&] { return popup->parent() == nullptr; }));
  for (const char* r : {"r1max", "r2max", "r3max", "r4max"}) EXPECT_EQ(GLOBAL::_resources()->get(r), 12000000) << r;
  ASSERT_EQ(GLOBAL::_mapOutpost().size(), 1u);
  EXPECT_EQ(GLOBAL::_mapOutpost()[0], (Point{static_cast<double>(cell->X), static_cast<double>(cell->Y)}));
  EXPECT_EQ(BASE::_takeoverFirstOpen(), 1);
  EXPECT_EQ(BASE::_takeoverPreviousOwnersName(), "Zoda");
  EXPECT_EQ(cell->baseType(), 3);
  EXPECT_EQ(BASE::yardType(), EnumYardType::OUTPOST);
  const auto loads = test::loadsAsked();
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads.back().baseid, static_cast<std::int64_t>(cell->baseID()));
  EXPECT_EQ(loads.back().mode, "build");
  EXPECT_EQ(loads.back().yardType, EnumYardType::OUTPOST);
  // The checks above hold as soon as the popup closes; those below need the outpost's load to be
  // done. That load must not list the outpost a second time.
  settle();
  EXPECT_EQ(GLOBAL::mode(), "build");
  // The load of the new outpost lists it among the player's outposts.
  ASSERT_EQ(GLOBAL::_mapOutpost().size(), 1u);
  EXPECT_EQ(GLOBAL::_mapOutpost()[0], (Point{static_cast<double>(cell->X), static_cast<double>(cell->Y)}));
  EXPECT_EQ(BASE::_loadedBaseID(), static_cast<std::int32_t>(cell->baseID()));
  // The cell is the player's outpost now: its own in the next area reply.
  const Json area = post(GLOBAL::_mapURL() + "getarea", {{"x", cell->X / 10 * 10}, {"y", cell->Y / 10 * 10},
                                                           {"width", 10}, {"height", 10}});
  // The area starts at the tens below the cell, as integer division cuts 46 to 40. The answer is
  // keyed by column and then by row, both as text.
  const Json& now = area["data"][std::to_string(cell->X)][std::to_string(cell->Y)];
  EXPECT_EQ(now["b"], 3);
  EXPECT_EQ(now["mine"], 1);
  // 9,000,000 less the price of 7,750,000 leaves 1,250,000.
  EXPECT_EQ(storedYard()["resources"], (Json{{"r1", 1250000}, {"r2", 1250000}, {"r3", 1250000}, {"r4", 1250000}}));
}

// Each row changes either the popup's price after it was worked out or the stored cell, then
// confirms. The server compares with its own price and its own record, so a refused takeover
// changes neither the cell nor the stock.
TEST_F(TakeoverTest, TheServerKeepsItsOwnPriceAndChecks) {
  server.seedYard(playerId, 0, R"({"flinger":3,"credits":5000,"resources":{"r1":9000000,"r2":9000000,"r3":9000000,"r4":9000000}})");
  stock(9000000);
  GLOBAL::_credits().Set(5000);
  const struct {
    const char* name;
    Json cell;  // laid over the destroyed level-40 tribe
    std::function<void(PopupTakeover&)> forge;
    bool radud;
    std::string shown;  // "" when the takeover went through
  } cases[] = {
      {"forged resources of 1 each", Json::object(), [](PopupTakeover& p) { p._resourceCost.Set(1); }, false,
       test::english("err_takeoverproblem") + "Invalid price."},
      {"a forged Radud price", Json::object(), [](PopupTakeover& p) { p._radudCost.Set(10); }, true,
       test::english("err_takeoverproblem") + "Invalid price."},
      {"a standing yard", Json{{"d", 0}}, {}, false, test::english("err_takeoverproblem") + "The yard is not destroyed."},
      {"a protected yard", Json{{"p", 1}}, {}, false, test::english("err_takeoverproblem") + "The yard is protected."},
      {"held by another player", Json{{"lo", playerId + 1}}, {}, false,
       test::english("err_takeoverproblem") + "Another player holds the yard."},
      {"the exact Radud price", Json::object(), {}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Home does not move, so each row writes the same cell again and starts with a fresh level 40
    // tribe.
    const auto cell = destroyedTribe(40, c.cell);
    GLOBAL::BlockerAdd(GLOBAL::_layerTop());
    const auto popup = PopupTakeover::create(cell);
    GLOBAL::_layerTop()->addChild(popup);
    if (c.forge) c.forge(*popup);
    popup->TakeOverConfirm(c.radud);
    ASSERT_TRUE(waitFor([&] { return popup->parent() == nullptr; }));
    // Messages are closed after every row, so an earlier refusal cannot stand in for this one, and
    // a success shows an empty text.
    EXPECT_EQ(lastMessage(), c.shown);
    closeMessages();
    const Json stored = server.control("worldcell", {{"x", std::to_string(cell->X)}, {"y", std::to_string(cell->Y)}});
    // Type 3 is an outpost and type 1 still a tribe's yard, so this tells whether ownership
    // changed.
    EXPECT_EQ(stored["cell"]["b"], c.shown.empty() ? 3 : 1);
  }
  // Only the last one was charged: 1,183 Radud.
  EXPECT_EQ(storedYard()["credits"], 5000 - 1183);
  EXPECT_EQ(storedYard()["resources"]["r1"], 9000000);
}

// The yard starts standing. The load opens an attack and returns its id, and the save under that
// id reports the yard destroyed, which the server then writes to the world cell.
TEST_F(TakeoverTest, AWonAttackLeavesTheTribesYardDestroyedOnTheWorld) {
  const auto cell = destroyedTribe(12, Json{{"d", 0}});
  const Json load = post(GLOBAL::_baseURL() + "load", {{"baseid", cell->baseID()}, {"userid", 0}, {"type", "wmattack"}});
  ASSERT_TRUE(load.contains("attackid")) << load.dump();
  const Json saved = post(GLOBAL::_baseURL() + "save", {{"attackid", load["attackid"]}, {"basesaveid", 0},
                                                        {"baseid", cell->baseID()}, {"destroyed", 1}});
  EXPECT_EQ(saved["error"], 0);
  const Json stored = server.control("worldcell", {{"x", std::to_string(cell->X)}, {"y", std::to_string(cell->Y)}});
  EXPECT_EQ(stored["cell"]["d"], 1);
}

TEST_F(TakeoverTest, AYardOutOfTheFlingersReachIsRefused) {
  // The stock covers the price and the yard is where the other tests take it with a flinger of 3,
  // so a flinger of 0 is what causes the refusal.
  server.seedYard(playerId, 0, R"({"flinger":0,"resources":{"r1":9000000,"r2":9000000,"r3":9000000,"r4":9000000}})");
  stock(9000000);
  const auto cell = destroyedTribe(40);
  GLOBAL::BlockerAdd(GLOBAL::_layerTop());
  const auto popup = PopupTakeover::create(cell);
  GLOBAL::_layerTop()->addChild(popup);
  popup->TakeOverConfirm(false);
  ASSERT_TRUE(waitFor([&] { return popup->parent() == nullptr; }));
  EXPECT_EQ(lastMessage(), test::english("err_takeoverproblem") + "The yard is out of your flingers' reach.");
  // The frame's close takes a popup away with its blocker.
  const std::size_t blockersBefore = GLOBAL::_blockerList().size();
  GLOBAL::BlockerAdd(GLOBAL::_layerTop());
  const auto another = PopupTakeover::create(cell);
  GLOBAL::_layerTop()->addChild(another);
  // Closing needs no answer from the server, so the popup is checked at once without waiting.
  another->child<frame>("mcFrame")->BtnClose();
  EXPECT_EQ(another->parent(), nullptr);
  EXPECT_EQ(GLOBAL::_blockerList().size(), blockersBefore);
}

}  // namespace
}  // namespace qf
