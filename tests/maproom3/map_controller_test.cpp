// The hex map's controller against the devserver: the header read into terrain (and every way
// it can be unusable), fetched once by plain GET from login on and surviving yard loads, the
// opening's readiness, its steps and its end when the initial cells never come, and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hud/hud_fixture.hpp"
#include "maproom3/BookmarksManager.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/MapRoom3WindowHUD.hpp"
#include "maproom3/data/MapRoom3HeaderReader.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "shell/LOGGER.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "support/game_roots.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Position = MapRoom3Data::Position;

// --- the header text ---

struct HeaderCase {
  const char* name;
  const char* text;
  int width, height;  // 500 x 500: the default map
  // Both lists must have the same length, and no more entries than the map has cells, because
  // expectTerrain walks them with one index.
  std::vector<int> heights, types;  // the first cells, row by row
  bool faulty;
};

// A height keeps its low seven bits, so 200 becomes 72, and a type of -1 becomes 100. A cell
// without a usable record gets height 0 and type 100, but a list or object given as a type reads
// as 0. Sides must be whole numbers from 1 to 512, where 512.0 counts as whole; anything else
// gives the default map and a fault.
const HeaderCase kHeaders[] = {
    {"a whole header", R"({"width":3,"height":2,"data":[{"h":5,"t":101},{"h":60,"t":-1},{"h":200,"t":103},
      {"h":1,"t":102},{"h":2,"t":104},{"h":3,"t":127}]})",
     3, 2, {5, 60, 200 & 0x7f, 1, 2, 3}, {101, 100, 103, 102, 104, 127}, false},
    {"data before the size, extra keys", R"({"data":[{"t":102,"x":9,"h":4}],"v":[1,{"a":2}],"height":1,"width":1})",
     1, 1, {4}, {102}, false},
    {"missing and odd records", R"({"width":2,"height":3,"data":[{"h":7},5,[1,2],{"t":null,"h":{"x":1}}]})",
     2, 3, {7, 0, 0, 0, 0, 0}, {100, 100, 100, 100, 100, 100}, false},
    {"a list or an object as a field", R"({"width":2,"height":1,"data":[{"h":[3],"t":[]},{"h":9,"t":{"a":1}}]})",
     2, 1, {0, 9}, {0, 0}, false},
    {"records past the last cell", R"({"width":1,"height":2,"data":[{"h":1},{"h":2},{"h":3,"t":103}]})",
     1, 2, {1, 2}, {100, 100}, false},
    {"the largest sides", R"({"width":512,"height":512.0,"data":[]})", 512, 512, {0}, {100}, false},
    {"an empty list of records", R"({"width":4,"height":4,"data":[]})", 4, 4, {0, 0, 0, 0}, {100, 100, 100, 100}, false},
    {"not JSON", R"({"width":3,"height":)", 500, 500, {0}, {100}, true},
    {"not an object", R"([{"width":3}])", 500, 500, {0}, {100}, true},
    {"a plain number", "17", 500, 500, {0}, {100}, true},
    {"no width", R"({"height":3,"data":[]})", 500, 500, {0}, {100}, true},
    {"width 0", R"({"width":0,"height":3,"data":[]})", 500, 500, {0}, {100}, true},
    {"width 513", R"({"width":513,"height":3,"data":[]})", 500, 500, {0}, {100}, true},
    {"height not whole", R"({"width":3,"height":2.5,"data":[]})", 500, 500, {0}, {100}, true},
    {"width as text", R"({"width":"3","height":3,"data":[]})", 500, 500, {0}, {100}, true},
    {"data an object", R"({"width":3,"height":3,"data":{"h":1}})", 500, 500, {0}, {100}, true},
    {"data a number", R"({"width":3,"height":3,"data":4})", 500, 500, {0}, {100}, true},
    {"no data", R"({"width":3,"height":3})", 500, 500, {0}, {100}, true},
};

// The sizes are asserted before the loop so that the indexing stays in range. Just the cells
// listed in the case are compared, which for the default map is the first of its 250000.
void expectTerrain(const MapRoom3Terrain& t, const HeaderCase& c) {
  EXPECT_EQ(t.width, c.width);
  EXPECT_EQ(t.height, c.height);
  ASSERT_EQ(t.heights.size(), static_cast<std::size_t>(c.width) * c.height);
  ASSERT_EQ(t.types.size(), t.heights.size());
  for (std::size_t i = 0; i < c.heights.size(); ++i) {
    EXPECT_EQ(t.heights[i], c.heights[i]) << "altitude " << i;
    EXPECT_EQ(t.types[i], c.types[i]) << "type " << i;
  }
}

TEST(HexMapHeaderReader, ReadsTerrainAndGivesTheDefaultMapForAnythingUnusable) {
  for (const auto& c : kHeaders) {
    SCOPED_TRACE(c.name);
    // The text starts out non-empty so that a good header passes only if Read clears it. A Read
    // that left it alone would look like a fault.
    std::string fault = "stale";
    expectTerrain(MapRoom3HeaderReader::Read(c.text, &fault), c);
    EXPECT_EQ(!fault.empty(), c.faulty) << fault;
    // A header already decoded follows the same rules.
    Json decoded;
    try {
      decoded = json::decode(c.text);
    } catch (const json::DecodeError&) {
      // Text that does not decode has no value to hand to FromHeader, so the second half of the
      // check is skipped. "17" and the top-level list do decode and go on to it.
      continue;
    }
    expectTerrain(MapRoom3Terrain::FromHeader(decoded), c);
  }
}

TEST(HexMapHeaderReader, TheDefaultMapIsOpenGroundEverywhere) {
  const MapRoom3Terrain t = MapRoom3HeaderReader::Read("");
  ASSERT_EQ(t.heights.size(), 500u * 500u);
  for (std::size_t i = 0; i < t.heights.size(); ++i) {
    // ASSERT stops at the first wrong cell; EXPECT could report up to 250000 of them.
    ASSERT_EQ(t.heights[i], 0) << i;
    ASSERT_EQ(t.types[i], 100) << i;
  }
}

// --- the controller ---

class HexMapControllerTest : public test::HudTest {
 protected:
  // The base setup comes first because the server and the owner are used right after it. The world
  // is made with its size before the player's home in it is asked for, and the answer's x and y
  // are what homeAt() reads.
  void SetUp() override {
    HudTest::SetUp();
    openEmptyYard();
    server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kWidth)}, {"height", std::to_string(kHeight)}});
    home = server.control("hexworld", {{"id", std::to_string(owner.id)}, {"version", "3"}})["home"];
    MapRoomManager::instance().mapRoom3URL = server.baseUrl() + "worldmapv3/";
    GLOBAL::_apiURL() = server.apiUrl();
    LOGGER::localSinks().file = [this](const std::string& line) { logged.push_back(line); };
  }
  // The log sink holds a pointer to this fixture, so it is removed before the base teardown. Left
  // in place, a later log line would be pushed into a vector that no longer exists.
  void TearDown() override {
    LOGGER::localSinks().file = nullptr;
    HudTest::TearDown();
  }
  std::string headerUrl() const { return server.baseUrl() + "worldmapv3/header.json"; }
  // The map made at login, as the switch makes it.
  MapRoom3& login(const std::string& url) {
    // init must run first: it makes the map that current() points to, and the pointer is
    // dereferenced without a check.
    MapRoomManager::instance().init(true, url);
    return *MapRoom3::current();
  }
  // Frames until the store exists and has made every cell.
  static bool storeComplete(MapRoom3& map) {
    // data() is null until the header has been settled, so the store is waited for before its
    // cells are. The frame loop is bounded, so a creation that stalls returns false here instead
    // of hanging; callers must assert the result.
    if (!waitFor([&] { return map.data() != nullptr; })) return false;
    for (int frame = 0; frame < 100000 && !map.data()->areAllCellsCreated(); ++frame) map.TickFast();
    return map.data()->areAllCellsCreated();
  }
  void loadTileSet() {
    MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
    drainImages();
  }
  // Setup, then frames and replies until the map may be shown.
  bool readied(MapRoom3& map) {
    // The tile set must already be loaded or on its way, since ReadyToShow stays false without it
    // and this would wait in vain. TickFast runs on every pass because the opening advances by
    // frames as well as by replies.
    map.Setup();
    return waitFor([&] {
      map.TickFast();
      return map.ReadyToShow();
    });
  }
  // Counts by path alone, adding each comparison as 0 or 1.
  int headerGets() {
    int n = 0;
    for (const auto& e : server.log()) n += e["path"] == "/worldmapv3/header.json";
    return n;
  }
  bool loggedErr(const std::string& part) const {
    for (const auto& l : logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  Position homeAt() const { return {home["x"].get<int>(), home["y"].get<int>()}; }
  // Whether the last "getcells" asked for the square of cells around a centre, cut at the map's
  // sides.
  bool lastAskedAround(Position centre) {
    const Json forms = test::postedForms(server, "/worldmapv3/getcells");
    if (forms.empty()) return false;
    // The ids travel as JSON text inside a form field, so they are decoded a second time here.
    auto ids = json::decode(forms.back()["cellids"].get<std::string>()).get<std::vector<int>>();
    std::vector<int> expected;
    // The square reaches 30 cells to each side of the centre, 61 across, before it is cut. Around
    // (15, 15) it keeps columns and rows 0 to 45, which is 46 * 46 = 2116 ids; around (70, 60) it
    // keeps columns 40 to 89 and rows 30 to 79, which is 2500.
    for (int x = std::max(0, centre.first - 30); x < std::min(kWidth, centre.first + 31); ++x)
      for (int y = std::max(0, centre.second - 30); y < std::min(kHeight, centre.second + 31); ++y)
        expected.push_back(y * kWidth + x + 1);
    // Sorting both lists leaves the order of the request out of the comparison. A missing, extra
    // or repeated id still makes them differ.
    std::sort(ids.begin(), ids.end());
    std::sort(expected.begin(), expected.end());
    return ids == expected;
  }

  // The sides differ, so swapping them shows up in the ids: cell (3, 2) is 2 * 90 + 3 + 1 = 184,
  // but would be 164 with the height in place of the width.
  static constexpr int kWidth = 90, kHeight = 80;
  Json home;
  std::vector<std::string> logged;
};

TEST_F(HexMapControllerTest, TheHeaderIsFetchedOnceByPlainGetAndBecomesTheStoresTerrain) {
  MapRoom3& map = login(headerUrl());
  // The header is still on its way, so there is no store yet. The getters must answer with null or
  // an empty list instead of reaching into it.
  EXPECT_TRUE(map.isHeaderLoading());
  EXPECT_EQ(map.data(), nullptr);
  EXPECT_EQ(map.playerOwnedCells(), nullptr);
  EXPECT_EQ(map.allianceDataById(), nullptr);
  EXPECT_TRUE(map.GetHexCellsInRange(1, 1, 2).empty());
  EXPECT_EQ(map.GetMapRoom3Cell(1, 1), nullptr);
  EXPECT_FALSE(map.ReadyToShow());
  ASSERT_TRUE(storeComplete(map));
  // One plain GET, without the login token or a form.
  int gets = 0;
  for (const auto& e : server.log()) {
    if (e["path"] != "/worldmapv3/header.json") continue;
    ++gets;
    EXPECT_EQ(e["method"], "GET");
    EXPECT_EQ(e["bearer"], false);
    EXPECT_TRUE(e["form"].empty());
  }
  EXPECT_EQ(gets, 1);

  // The test fetches the header itself to compare with, and does so after the count above, because
  // this request goes to the same path.
  const Json header = json::decode(test::rawHttp(server.port(), "GET", "/worldmapv3/header.json").body);
  const MapRoom3Data& store = *map.data();
  ASSERT_EQ(store.mapWidth(), kWidth);
  ASSERT_EQ(store.mapHeight(), kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Records lie row by row, so cell (x, y) is at y * 90 + x; the cell id is one higher.
      const Json& record = header["data"][static_cast<std::size_t>(y * kWidth + x)];
      const MapRoom3Cell* cell = map.GetMapRoom3Cell(x, y);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->cellHeightBits(), record["h"].get<int>() & 0x7f) << x << "," << y;
      const int t = record["t"].get<int>();
      EXPECT_EQ(static_cast<int>(cell->cellType()), t == -1 ? 100 : t) << x << "," << y;
    }
  EXPECT_EQ(map.CalculateCellId(3, 2), 2 * kWidth + 3 + 1);
  // Through the maps' common face: the cell, or the store's one border cell outside the map.
  IMapRoom& face = map;
  EXPECT_EQ(face.FindCell(3, 2), map.GetMapRoom3Cell(3, 2));
  IMapRoomCell* outside = face.FindCell(-1, 0);
  ASSERT_NE(outside, nullptr);
  // Two different places outside the map, (-1, 0) and (90, 80), must give the same border cell.
  EXPECT_EQ(outside, map.GetMapRoom3Cell(kWidth, kHeight));
  EXPECT_FALSE(outside->isDestroyed());

  // The setters are called with sizes unlike the store's, so a value that got through would change
  // the width from 90 to 600.
  map.mapWidth(600);
  map.mapHeight(2);
  EXPECT_EQ(map.data()->mapWidth(), kWidth) << "the yard load's world size is not the hex map's";
  const std::size_t requests = server.log().size();
  map.LoadCell(2, 2, true);
  EXPECT_EQ(server.log().size(), requests) << "LoadCell sends nothing";
}

TEST_F(HexMapControllerTest, AnUnusableOrUnreachableHeaderGivesTheDefaultMapWithALogLine) {
  test::DevServer stranger;  // a server the client is not configured for
  const struct {
    const char* name;
    test::DevServer::Fault fault;
    std::string url;
  } cases[] = {
      {"server error", {.status = 500}, headerUrl()},
      {"not JSON", {.garbage = true}, headerUrl()},
      {"too wide", {.body = R"({"width":600,"height":20,"data":[]})"}, headerUrl()},
      {"data not a list", {.body = R"({"width":20,"height":20,"data":{}})"}, headerUrl()},
      {"connection dropped", {.drop = true}, headerUrl()},
      {"another host", {}, stranger.baseUrl() + "worldmapv3/header.json"},
      {"no address", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.resetInjections();
    server.inject("worldmapv3/header.json", c.fault);
    // Emptied for each case, so that the log line found at the end belongs to this case and not to
    // an earlier one.
    logged.clear();
    MapRoom3& map = login(c.url);
    // The store must be built in full even when the header fails; the map falls back to default
    // ground and does not stay without data.
    ASSERT_TRUE(storeComplete(map));
    const MapRoom3Data& store = *map.data();
    EXPECT_EQ(store.mapWidth(), 500);
    EXPECT_EQ(store.mapHeight(), 500);
    // With a width of 500, the first cell of the second row is 1 * 500 + 0 + 1 = 501.
    EXPECT_EQ(map.CalculateCellId(0, 1), 501);
    // The four corners and the middle stand for the 250000 cells; column 500, checked after the
    // loop, is the first one outside.
    for (const auto [x, y] : {Position{0, 0}, Position{499, 0}, Position{250, 250}, Position{0, 499}, Position{499, 499}}) {
      const MapRoom3Cell* cell = map.GetMapRoom3Cell(x, y);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->cellHeightBits(), 0);
      EXPECT_EQ(cell->cellType(), EnumYardType::EMPTY);
    }
    EXPECT_TRUE(map.GetMapRoom3Cell(500, 0)->isBorder());
    EXPECT_TRUE(loggedErr("default map")) << c.name;
  }
  EXPECT_TRUE(stranger.log().empty()) << "nothing is fetched from a host outside the configuration";
}

TEST_F(HexMapControllerTest, AYardLoadWhileTheHeaderIsInFlightStillBuildsTheStore) {
  server.inject("worldmapv3/header.json", {.latencyMs = 300});
  MapRoom3& map = login(headerUrl());
  openOwnYard();  // the home yard's load completes while the header is on its way
  // The delay of 300 ms must outlast the yard load for this test to mean anything, and this line
  // proves that it did.
  EXPECT_TRUE(map.isHeaderLoading());
  ASSERT_TRUE(storeComplete(map));
  EXPECT_EQ(map.data()->mapWidth(), kWidth);
  EXPECT_EQ(headerGets(), 1);
}

TEST_F(HexMapControllerTest, ASetupBeforeTheStoreExistsStartsTheOpeningOnceItDoes) {
  server.inject("worldmapv3/header.json", {.latencyMs = 200});
  MapRoom3& map = login(headerUrl());
  // Setup is called once, before there is a store to send from, and nothing may be posted yet.
  // readied() is not used below because it would call Setup again and hide a lost first call.
  map.Setup();
  EXPECT_TRUE(test::postedForms(server, "/worldmapv3/initworldmap").empty());
  loadTileSet();
  ASSERT_TRUE(waitFor([&] {
    map.TickFast();
    return map.ReadyToShow();
  }));
  // The held-back start must happen once: later frames may not post the initial requests again.
  EXPECT_EQ(test::postedForms(server, "/worldmapv3/initworldmap").size(), 1u);
  EXPECT_EQ(test::postedForms(server, "/worldmapv3/getcells").size(), 1u);
}

TEST_F(HexMapControllerTest, TheMapIsReadyOnlyWithEveryCellBothRepliesAndTheTileSet) {
  clock->setAutoAdvance(1);  // every clock read a millisecond later: creation takes slices
  MapRoom3& map = login(headerUrl());
  ASSERT_TRUE(waitFor([&] { return map.data() != nullptr; }));
  EXPECT_FALSE(map.data()->areAllCellsCreated());
  map.Setup();
  int frames = 0;
  // Setup has already been called, so the replies may arrive during these frames. ReadyToShow must
  // stay false all the same while cells are still to be made.
  while (!map.data()->areAllCellsCreated() && frames < 100000) {
    EXPECT_FALSE(map.ReadyToShow());
    map.TickFast();
    ++frames;
  }
  EXPECT_GT(frames, 1) << "one slice a frame";
  ASSERT_TRUE(waitFor([&] { return map.data()->isInitialCellDataLoaded(); }));
  EXPECT_FALSE(map.ReadyToShow()) << "the tile set has not arrived";
  clock->setAutoAdvance(0);
  loadTileSet();
  // No frame runs between the tile set's arrival and this check: readiness is worked out from the
  // current state when asked.
  EXPECT_TRUE(map.ReadyToShow());
}

TEST_F(HexMapControllerTest, OpeningFollowsItsStepsAndClosingKeepsTheCellsButForgetsTheRequests) {
  MapRoom3& map = login(headerUrl());
  ASSERT_TRUE(storeComplete(map));
  loadTileSet();
  ASSERT_TRUE(readied(map));
  // Checked before the map is shown, while the opening's own request is still the last "getcells"
  // in the log.
  EXPECT_TRUE(lastAskedAround(homeAt())) << "the first opening asks around the home cell";
  GLOBAL::setMode("build");
  // These are set to the opposite of what the opening should leave behind, so the checks after
  // ShowDelayed can pass only if it sets them.
  GLOBAL::m_mapRoomFunctional() = false;
  GLOBAL::_currentCell() = nullptr;
  EXPECT_EQ(MapRoom3::mapRoom3Window(), nullptr);
  map.ShowDelayed();
  EXPECT_TRUE(map.isOpen());
  EXPECT_TRUE(MapRoomManager::instance().isOpen);
  EXPECT_TRUE(GLOBAL::m_mapRoomFunctional());
  // The initial replies are applied: the home cell leads the player's cells and is the
  // visited cell; the window, with the HUD above it, centres on it.
  const MapRoom3Data& store = *map.data();
  ASSERT_NE(store.homeCell(), nullptr);
  EXPECT_EQ(Position(store.homeCell()->cellX(), store.homeCell()->cellY()), homeAt());
  EXPECT_EQ(GLOBAL::_currentCell().get(), static_cast<IMapRoomCell*>(store.homeCell()));
  EXPECT_TRUE(store.homeCell()->isDataLoaded());
  MapRoom3Window* window = MapRoom3::mapRoom3Window();
  MapRoom3WindowHUD* hud = MapRoom3::mapRoom3WindowHUD();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(hud, nullptr);
  const auto& ui = GLOBAL::_layerUI();
  ASSERT_EQ(window->parent(), ui.get());
  ASSERT_EQ(hud->parent(), ui.get());
  // A higher child index is drawn later, which puts the HUD on top of the window.
  EXPECT_GT(ui->getChildIndex(hud), ui->getChildIndex(window));
  EXPECT_EQ(window->centerPoint(), Point(homeAt().first, homeAt().second));

  // Opening again while open changes nothing: no second parse, window or request.
  const std::size_t requests = server.log().size();
  // The null serves as a marker: if the second call applied the replies again, it would set the
  // visited cell once more.
  GLOBAL::_currentCell() = nullptr;
  map.ShowDelayed(true);
  EXPECT_EQ(GLOBAL::_currentCell().get(), nullptr);
  EXPECT_EQ(MapRoom3::mapRoom3Window(), window);
  EXPECT_EQ(server.log().size(), requests);

  // Once a second the store loads around the window's loading centre.
  const Position spot = homeAt().first < kWidth / 2 ? Position{70, 60} : Position{15, 15};
  window->Init(Point(spot.first, spot.second));
  // Init has moved the view, and this tick sends the request for it. The form is read after the
  // pending request is gone, so the log holds the new one.
  map.Tick();
  ASSERT_TRUE(waitFor([&] { return store.pendingCellDataRequest().is_null(); }));
  const Json spiral = json::decode(test::postedForms(server, "/worldmapv3/getcells").back()["cellids"].get<std::string>());
  // The first id belongs to the centre itself: 60 * 90 + 70 + 1 = 5471 for (70, 60), or 1366 for
  // (15, 15).
  EXPECT_EQ(spiral[0], spot.second * kWidth + spot.first + 1) << "the spiral starts at the view";

  // A resize reaches the HUD: its option bar follows the screen's right edge.
  GLOBAL::_SCREEN().width += 100;
  // Read after the screen has grown but before the handler runs, so the 100 pixels must come from
  // ResizeHandler and not from the width change alone.
  const double optionsX = hud->optionButtonsBar()->x();
  map.ResizeHandler();
  EXPECT_EQ(hud->optionButtonsBar()->x(), optionsX + 100);

  map.Hide();
  EXPECT_FALSE(map.isOpen());
  EXPECT_FALSE(MapRoomManager::instance().isOpen);
  EXPECT_EQ(MapRoom3::mapRoom3Window(), nullptr);
  EXPECT_EQ(MapRoom3::mapRoom3WindowHUD(), nullptr);
  // The null pointers above do not show that the objects have left the display list, so the UI
  // layer's children are searched as well.
  for (const auto& child : ui->children()) {
    EXPECT_EQ(std::dynamic_pointer_cast<MapRoom3Window>(child), nullptr) << "the window is off the screen";
    EXPECT_EQ(std::dynamic_pointer_cast<MapRoom3WindowHUD>(child), nullptr) << "the HUD is off the screen";
  }
  EXPECT_EQ(map.lastCenterPoint(), std::optional<Position>(spot));
  // Closing resets what the store knows about its requests, including expiry times, so the next
  // opening has to ask again. The cells themselves stay filled.
  EXPECT_FALSE(store.isInitialCellDataLoaded());
  EXPECT_TRUE(store.pendingCellDataRequest().is_null());
  EXPECT_FALSE(store.expiryOf(homeAt().first, homeAt().second).has_value());
  EXPECT_TRUE(store.homeCell()->isDataLoaded()) << "cells keep their data until the next opening";
  EXPECT_FALSE(map.ReadyToShow()) << "each opening starts again from Setup";

  // Reopening: the initial request and the view centre where the map closed.
  ASSERT_TRUE(readied(map));
  EXPECT_TRUE(lastAskedAround(spot));
  EXPECT_EQ(test::postedForms(server, "/worldmapv3/initworldmap").size(), 2u);
  map.ShowDelayed();
  ASSERT_NE(MapRoom3::mapRoom3Window(), nullptr);
  EXPECT_EQ(MapRoom3::mapRoom3Window()->centerPoint(), Point(spot.first, spot.second));
  map.Hide();
}

TEST_F(HexMapControllerTest, AnOpeningHandsTheSavedBookmarksOverAndFetchesTheirCells) {
  MapRoom3& map = login(headerUrl());
  // A bookmark well outside the square the opening asks for around the home cell.
  const Position far{homeAt().first < kWidth / 2 ? kWidth - 1 : 0, homeAt().second < kHeight / 2 ? kHeight - 1 : 0};
  const Json saved{{"v", "mr3"},
                   {"c", Json::array({Json{{"x", far.first}, {"y", far.second}, {"n", "Far"}}})},
                   {"e", Json::array()},
                   {"f", Json::array()}};
  // Handed over before the opening, since ShowDelayed is what fills the manager's lists from the
  // held data.
  MapRoomManager::instance().setBookmarkData(saved);
  ASSERT_TRUE(storeComplete(map));
  loadTileSet();
  ASSERT_TRUE(readied(map));
  map.ShowDelayed();
  BookmarksManager& bookmarks = BookmarksManager::instance();
  const auto* custom = bookmarks.GetBookmarksOfType(BookmarksManager::TYPE_CUSTOM);
  ASSERT_EQ(custom->size(), 1u);
  EXPECT_EQ(custom->front()->mapCell(), map.GetMapRoom3Cell(far.first, far.second));
  ASSERT_TRUE(waitFor([&] { return map.data()->pendingCellDataRequest().is_null(); }));
  const Json forms = test::postedForms(server, "/worldmapv3/getcells");
  ASSERT_EQ(forms.size(), 2u) << "the opening's square, then the bookmarked cell alone";
  // The second request holds a single id; for the far corner (89, 79) that is 79 * 90 + 89 + 1 =
  // 7200, the last cell of the map.
  EXPECT_EQ(json::decode(forms[1]["cellids"].get<std::string>()), Json::array({far.second * kWidth + far.first + 1}));
  EXPECT_TRUE(map.data()->expiryOf(far.first, far.second).has_value());

  map.Hide();
  // The pointer taken before closing is read again: Hide empties that same list.
  EXPECT_TRUE(custom->empty()) << "the lists go with the window";
  EXPECT_EQ(map.currentBookmarkData(), saved) << "and come back from the held data at the next opening";

  map.BookmarksClear();
  const Json empty{{"v", "mr3"}, {"c", Json::array()}, {"e", Json::array()}, {"f", Json::array()}};
  // Clearing also posts the empty lists to the server, so the post is waited for before its
  // content is compared with the held data.
  ASSERT_TRUE(waitFor([&] { return !test::postedForms(server, "/api/v1.0.7-beta/player/savebookmarks").empty(); }));
  EXPECT_EQ(json::decode(test::postedForms(server, "/api/v1.0.7-beta/player/savebookmarks").back()["bookmarks"].get<std::string>()), empty);
  EXPECT_EQ(map.currentBookmarkData(), empty);
}

TEST_F(HexMapControllerTest, TheGameOpensTheMapOnItsOneSecondClockOnceReady) {
  MapRoom3& map = login(headerUrl());
  ASSERT_TRUE(storeComplete(map));
  loadTileSet();
  map.Setup();
  // The flag is what makes GLOBAL::Tick open the map once it is ready. The opening must also take
  // it back to 0, or the map would still count as asked for.
  GLOBAL::_showMapWaiting() = 1;
  ASSERT_TRUE(waitFor([&] {
    map.TickFast();
    GLOBAL::Tick();
    return map.isOpen();
  }));
  EXPECT_EQ(GLOBAL::_showMapWaiting(), 0);
}

TEST_F(HexMapControllerTest, AskedForAgainWhileOpenOnAFriendsYardTheMapOpensAgain) {
  MapRoom3& map = login(headerUrl());
  ASSERT_TRUE(storeComplete(map));
  loadTileSet();
  GLOBAL::setMode("help");
  GLOBAL::_flags()["maproom2"] = 1;
  const auto openNow = [&] {
    return waitFor([&] {
      map.TickFast();
      GLOBAL::Tick();
      // Being open is not enough: the waiting flag must be down too, otherwise a map that opened
      // with its request still pending would pass.
      return map.isOpen() && !GLOBAL::_showMapWaiting();
    });
  };
  MapRoomManager::instance().SetupAndShow();
  ASSERT_TRUE(openNow()) << "the first opening";
  // The page's "openmap" call or a window's map button asks again while it is open.
  GLOBAL::ShowMap();
  EXPECT_FALSE(map.isOpen()) << "closed to be opened again";
  ASSERT_TRUE(openNow()) << "opened again, not left under the opening box";
  // The box may either not exist or exist without a parent; in both cases it is off the screen.
  EXPECT_FALSE(PLEASEWAIT::_mc() && PLEASEWAIT::_mc()->parent()) << "the opening box is gone";
  // The mode is global, so it is put back to keep the friend's yard mode from outliving this test.
  GLOBAL::setMode("build");
}

TEST_F(HexMapControllerTest, ThreeFailedInitialRequestsEndTheWaitAndTheNextOpeningStartsAgain) {
  MapRoom3& map = login(headerUrl());
  ASSERT_TRUE(storeComplete(map));
  loadTileSet();
  // The fault is spent after three requests, so the fourth, made by the next opening, is answered
  // normally.
  server.inject("worldmapv3/initworldmap", {.status = 500, .count = 3});
  GLOBAL::WaitShow("Opening");
  GLOBAL::_showMapWaiting() = 1;
  map.Setup();
  for (int second = 0; second < 5 && GLOBAL::_showMapWaiting(); ++second) {
    // Each pass first waits for the failed reply to be handled, seen as a retry waiting or as
    // giving up. Moving the clock before that would spend the second while the request was still
    // in flight.
    ASSERT_TRUE(waitFor([&] { return map.data()->isInitialRetryWaiting() || map.data()->hasInitialLoadingFailed(); }));
    clock->advance(1000);
    // The frame is what acts on the new time: it sends a retry that is due, or ends the wait after
    // the last failure. The loop stops once the waiting flag falls.
    map.TickFast();
    EXPECT_FALSE(map.ReadyToShow());
  }
  EXPECT_EQ(test::postedForms(server, "/worldmapv3/initworldmap").size(), 3u);
  EXPECT_EQ(GLOBAL::_showMapWaiting(), 0);
  EXPECT_EQ(lastMessage(), test::english("mr3_msg_loadfailed"));
  EXPECT_TRUE(loggedErr("the opening ends"));
  EXPECT_FALSE(map.isOpen());

  // Giving up must not stick: Setup clears the failure and sends request number four, which
  // succeeds.
  ASSERT_TRUE(readied(map)) << "the next opening asks again";
  EXPECT_EQ(test::postedForms(server, "/worldmapv3/initworldmap").size(), 4u);
}

}  // namespace
}  // namespace qf
