// The realm map's board: where tribes and players stand (tribe slots by the last digit, the
// ring search around a player's start cell, strictly inside the search rectangle, blocked
// corner points), the tribes the yard knows and the limits, a full board, a player without a
// place, and the fetch against the devserver (its request, and a reply after the board was
// cleared).
#include "maproom_ashdeep/PlayerLayer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/TRIBES.hpp"
#include "ai/WMBASE.hpp"
#include "maproom_ashdeep/BaseMarkers.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MapRoom.hpp"
#include "maproom_ashdeep/Obstruction.hpp"
#include "maproom/views/MapBasePopup.hpp"
#include "platform/display/render.hpp"
#include "platform/text/text_field.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "support/game_roots.hpp"
#include "platform/net/http.hpp"
#include "support/http_wait.hpp"
#include "ui/ui_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf::maproom_ashdeep {
namespace {

using Json = value::Json;
using Cell = PlayerLayer::Cell;

// The board with the tribe list it builds from the yard open to the test.
class Board : public PlayerLayer {
 public:
  using PlayerLayer::tribeEntries;
};

class RealmBoardTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GLOBAL::t() = 5000;
    Obstruction::Clear();
    bridge = std::make_shared<MapRoomBridge>();
    bridge->playerBaseID = 77;
    bridge->playerBaseSeed = 3;
    bridge->Timestamp = [] { return GLOBAL::Timestamp(); };
    bridge->GLOBAL._apiURL = [] { return GLOBAL::_apiURL(); };
    bridge->URLLoaderApi = [] { return std::make_shared<URLLoaderApi>(); };
    MapRoom::BRIDGE() = bridge;
    MAPROOM_ASHDEEP::_open() = true;
    BASE::_baseLevel() = 20;
  }
  void TearDown() override {
    if (board) board->Clear();
    WMBASE::_bases().clear();
    MapRoom::BRIDGE().reset();
    MAPROOM_ASHDEEP::_open() = false;
    Obstruction::Clear();
    UiTest::TearDown();
  }
  void makeBoard() {
    board = std::make_shared<Board>();
    board->init();
    board->mapWidth = 1340;  // as the realm's view sizes it
    board->mapHeight = 1000;
  }
  static Json player(std::int64_t baseid, std::int64_t seed, Json more = Json::object()) {
    Json e{{"baseid", baseid}, {"basename", "P" + std::to_string(baseid) + "'s Realm"}, {"baseseed", seed},
           {"level", 20},      {"saved", 0},  {"attackpermitted", 1}, {"trucestate", ""}};
    for (const auto& [k, v] : more.items()) e[k] = v;
    return e;
  }
  static Json tribe(std::int64_t baseid, int level) {
    return Json{{"baseid", baseid}, {"basename", "Zoviza"}, {"level", level}, {"wm", 1}, {"friend", 0}};
  }
  void merge(const Json& bases, const Json& tribes = Json::array()) {
    board->Create(Json{{"error", 0}, {"bases", bases}, {"wmbases", tribes}});
  }
  static std::vector<Cell> cells(const std::vector<PlayerLayer::MarkerPtr>& markers) {
    std::vector<Cell> out;
    for (const auto& m : markers) out.push_back({m->mapX, m->mapY});
    return out;
  }

  std::shared_ptr<MapRoomBridge> bridge;
  std::shared_ptr<Board> board;
};

TEST_F(RealmBoardTest, EachBaseStandsOnItsCellAndPixel) {
  struct Case {
    const char* what;
    std::int64_t id, seed;
    bool wild;
    Cell cell;
    Point at;
  } cases[] = {
      {"tribe 123 in slot 3", 123, 0, true, {1, 8}, {120, 750}},
      {"tribe 5 in slot 5", 5, 0, true, {11, 2}, {1020, 210}},
      {"tribe 38 in slot 8", 38, 0, true, {16, 5}, {1470, 480}},
      {"player 1000, seed 77", 1000, 77, false, {5, 6}, {490, 580}},
      {"a free start cell in column 1, row 1", 12, 0, false, {1, 1}, {132, 132}},
      {"a free start cell in column 12, row 9", 11, 8, false, {12, 9}, {1121, 851}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeBoard();
    if (c.wild)
      merge(Json::array(), Json::array({tribe(c.id, 20)}));
    else
      merge(Json::array({player(c.id, c.seed)}));
    const auto& placed = c.wild ? board->basesWM : board->basesForeign;
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(cells(placed), std::vector<Cell>{c.cell});
    EXPECT_EQ((Point{placed[0]->x(), placed[0]->y()}), c.at);
    board->Clear();
  }
  makeBoard();
  EXPECT_EQ((Point{board->player->x(), board->player->y()}), (Point{740, 200})) << "the own yard";
  EXPECT_TRUE(board->baseExistsAt(0, 0));
  ASSERT_EQ(board->basesAll.size(), 1u);
  EXPECT_EQ(board->basesAll[0], board->player);
}

TEST_F(RealmBoardTest, TheRingSearchTakesTheNearestRingThenTheLowestColumnThenRowStrictlyInside) {
  makeBoard();
  // The corner point of (4, 5) lies strictly inside an obstacle: that cell is passed over.
  Obstruction::Register(Rect{350, 440, 20, 20});
  Json bases = Json::array();
  for (int k = 0; k < 10; ++k) bases.push_back(player(1000 + 12 * k, 77));  // all start on (5, 6)
  // Ring 2 starts from its lowest column. Then two start on (3, 3), on the search rectangle's
  // corner: the first keeps its free start cell; the second may take only cells strictly
  // inside, so (2, 2) to (2, 4) and (3, 2) are out and (3, 4) is held.
  bases.push_back(player(2, 2));
  bases.push_back(player(14, 11));
  merge(bases);
  EXPECT_EQ(cells(board->basesForeign), (std::vector<Cell>{{5, 6},
                                                           {4, 6},
                                                           {4, 7},
                                                           {5, 5},
                                                           {5, 7},
                                                           {6, 5},
                                                           {6, 6},
                                                           {6, 7},
                                                           {3, 4},
                                                           {3, 5},
                                                           {3, 3},
                                                           {4, 3}}));
}

TEST_F(RealmBoardTest, APlayerWithNoPlaceWithinSixRingsIsListedButNotOnTheBoard) {
  makeBoard();
  Obstruction::Register(Rect{-10, -10, 2000, 2000});  // every corner point blocked
  merge(Json::array({player(1000, 77)}));
  EXPECT_TRUE(board->basesForeign.empty());
  ASSERT_EQ(board->baseData.size(), 1u);
  EXPECT_EQ(board->basesAll.size(), 1u) << "the own yard only";
  // A later reply only updates its record.
  merge(Json::array({player(1000, 77, Json{{"attackpermitted", 7}})}));
  EXPECT_EQ(board->baseData.size(), 1u);
  EXPECT_EQ(board->baseData[0]->attackpermitted.Get(), 7);
  EXPECT_TRUE(board->basesForeign.empty());
}

TEST_F(RealmBoardTest, TribesComeFromTheYardOnceASlotAtMostSevenAndNotTooLowOrDestroyed) {
  static const std::vector<TRIBES::Tribe> tribes = [] {
    TRIBES::Tribe t;
    t.id = 1;
    t.name = "Zoviza";
    t.type = 7;
    t.profilepic = "monsters/tribe_zoviza.png";
    t.description = "Below";
    return std::vector<TRIBES::Tribe>{t};
  }();
  const TRIBES::Tribe* z = &tribes[0];
  // Lowest level first, as the yard lists them; the yard is at level 20.
  WMBASE::_bases() = {{201, z, 9, 0},  {313, z, 10, 0}, {323, z, 11, 0}, {330, z, 11, 1}, {340, z, 12, 0},
                      {351, z, 12, 0}, {362, z, 13, 0}, {374, z, 14, 0}, {385, z, 15, 0}, {396, z, 16, 0},
                      {407, z, 17, 0}, {418, z, 18, 0}, {429, z, 19, 0}, {44, nullptr, 19, 0}};
  makeBoard();
  const Json entries = board->tribeEntries();
  ASSERT_EQ(entries.size(), 11u) << "level 9 is more than 10 below, 330 is destroyed, 44 has no tribe";
  EXPECT_EQ(entries[0], (Json{{"baseid", 313},
                              {"level", 10},
                              {"type", 7},
                              {"description", "Below"},
                              {"pic", "monsters/tribe_zoviza.png"},
                              {"basename", "Zoviza"},
                              {"wm", 1},
                              {"friend", 0}}));
  board->Create(Json{{"error", 0}, {"wmbases", entries}});
  std::vector<std::int64_t> shown;
  for (const auto& m : board->basesWM) shown.push_back(m->yardId());
  // 323 shares slot 3 with 313: left out and not counted, so seven others still show.
  EXPECT_EQ(shown, (std::vector<std::int64_t>{313, 340, 351, 362, 374, 385, 396}));
  EXPECT_EQ(board->wmBasesUsed, 7);
  EXPECT_EQ(board->baseData.size(), 7u);
  // Placed tribes count for the life of the board.
  board->Create(Json{{"error", 0}, {"wmbases", Json::array({tribe(409, 20)})}});
  EXPECT_EQ(board->basesWM.size(), 7u);
}

TEST_F(RealmBoardTest, OnlyTheRecordsThatFitAreReadAndAFullBoardChangesNothing) {
  makeBoard();
  board->_playersLimit = 3;
  merge(Json::array({player(1000, 77), player(1001, 1)}));
  ASSERT_EQ(board->basesForeign.size(), 2u);
  // Room for one more: only the first record is read, a known one, so 1002 is not added.
  merge(Json::array({player(1000, 77, Json{{"attackpermitted", 2}}), player(1002, 2)}));
  EXPECT_EQ(board->baseData.size(), 2u);
  EXPECT_EQ(board->recordFor(1000)->attackpermitted.Get(), 2);
  merge(Json::array({player(1003, 3), player(1001, 1, Json{{"attackpermitted", 3}})}));
  ASSERT_EQ(board->basesForeign.size(), 3u);
  // Full: nothing among the players changes, not even known records.
  merge(Json::array({player(1001, 1, Json{{"attackpermitted", 4}}), player(1004, 4)}));
  EXPECT_EQ(board->recordFor(1001)->attackpermitted.Get(), 1);
  EXPECT_FALSE(board->recordFor(1004));
}

// A board's markers get their trees where the board is drawn, or when one is pressed; built
// late, a marker is the one it would have been built at once, and the board draws the same.
TEST_F(RealmBoardTest, MarkersAreBuiltWhereTheBoardIsDrawnAndLookAsIfBuiltAtOnce) {
  const auto served = [](const PlayerLayer::MarkerPtr& m) { return std::static_pointer_cast<maproom::ServedMarker>(m); };
  const auto draw = [](const DisplayObject& obj, Point at, int w, int h) {
    BitmapData out(w, h, false, 0xFF203040);
    RenderContext ctx;
    ctx.target = &out;
    ctx.clip = out.rect();
    ctx.matrix = Matrix::translation(-at.x, -at.y);
    renderDisplayObject(obj, ctx);
    return std::vector<std::uint32_t>(out.data(), out.data() + static_cast<std::size_t>(w) * h);
  };
  // One marker either way: the same parts in the same order, the same pixels.
  const auto record = BaseObject::create(player(1000, 77, Json{{"basename", "Annabelle Longname's Realm"}}));
  const auto atOnce = ForeignBase::create();
  atOnce->Setup(record);
  const auto late = ForeignBase::createDeferred();
  late->Setup(record);
  EXPECT_FALSE(late->hasArt());
  EXPECT_EQ(late->smallHit(), atOnce->smallHit());
  EXPECT_EQ(late->largeHit(), atOnce->largeHit());
  late->ensureArt();
  ASSERT_EQ(late->numChildren(), atOnce->numChildren());
  for (int i = 0; i < late->numChildren(); ++i) EXPECT_EQ(late->getChildAt(i)->name(), atOnce->getChildAt(i)->name());
  EXPECT_EQ(late->look.nameText->text(), atOnce->look.nameText->text());
  EXPECT_EQ(late->levelBadge->child<TextField>("lv_txt")->text(), "20");
  EXPECT_EQ(draw(*late, {-100, -10}, 200, 160), draw(*atOnce, {-100, -10}, 200, 160));
  const Rect reach = late->reach();
  EXPECT_TRUE(reach.intersected(late->getBounds(late.get())) == late->getBounds(late.get())) << "it draws within its reach";
  late->Clear();
  atOnce->Clear();

  // A board drawn through the view's window: what the window reaches is built, the rest not.
  makeBoard();
  Json bases = Json::array();
  for (int i = 0; i < 60; ++i) bases.push_back(player(1000 + 7 * i, 31 * i));
  merge(bases, Json::array({tribe(123, 20), tribe(605, 20)}));
  for (const auto& m : board->basesForeign) EXPECT_FALSE(served(m)->hasArt());
  const Rect view{390, 37, 700, 385};
  const std::vector<std::uint32_t> drawn = draw(*board, {view.x, view.y}, 700, 385);
  int built = 0, left = 0;
  for (const auto* list : {&board->basesForeign, &board->basesWM})
    for (const auto& m : *list) {
      Rect r = served(m)->reach();
      r.x += m->x(), r.y += m->y();
      EXPECT_EQ(served(m)->hasArt(), !r.intersected(view).empty()) << m->yardId();
      ++(served(m)->hasArt() ? built : left);
    }
  EXPECT_GT(built, 0);
  EXPECT_GT(left, 0);
  // Every tree built before drawing gives the same picture.
  for (const auto* list : {&board->basesForeign, &board->basesWM})
    for (const auto& m : *list) served(m)->ensureArt();
  EXPECT_EQ(drawn, draw(*board, {view.x, view.y}, 700, 385));

  // A marker outside the window, pressed, gets its tree and its panel.
  board->Clear();
  makeBoard();
  merge(bases);
  const auto pressed = served(board->basesForeign.back());
  ASSERT_FALSE(pressed->hasArt());
  pressed->setState(maproom::BoardMarker::kDown);
  EXPECT_TRUE(pressed->hasArt());
  ASSERT_TRUE(pressed->options());
  EXPECT_EQ(pressed->options()->parent(), pressed.get());
  EXPECT_TRUE(pressed->look.offState);
}

class RealmBoardServerTest : public RealmBoardTest {
 protected:
  void SetUp() override {
    RealmBoardTest::SetUp();
    test::pointGameAtServer(server);
    GLOBAL::_apiURL() = server.apiUrl();
    me = server.addPlayer("Mara");
    LOGIN::token() = me.token;
    LOGIN::_playerID() = me.id;
  }
  test::DevServer server;
  test::DevServer::Player me;
};

TEST_F(RealmBoardServerTest, TheBoardAsksForTheRealmsListAndIgnoresAReplyAfterItWasCleared) {
  // More players below than the 12 by 9 grid has cells, each yard its own seed (its place).
  constexpr int kBelow = 180;  // a full board
  for (int n = 0; n < kBelow; ++n)
    server.control("yard", {{"userid", std::to_string(server.addPlayer("Deep " + std::to_string(n)).id)},
                            {"root", "ashdeep"},
                            {"record", Json{{"level", 20}, {"baseseed", (static_cast<std::int64_t>(n) * 2654435761LL) % 1000000}}.dump()}});
  makeBoard();
  int completions = 0;
  board->addEventListener(PlayerLayer::kComplete, [&](Event&) { ++completions; });
  board->Get();
  ASSERT_TRUE(test::pollHttpUntil([&] { return completions == 1; }, 10));
  EXPECT_EQ(board->baseData.size(), static_cast<std::size_t>(kBelow)) << "every player the list gives";
  EXPECT_GT(board->basesForeign.size(), 90u) << "as many as find a cell on the 12 by 9 grid";
  EXPECT_LT(board->basesForeign.size(), static_cast<std::size_t>(kBelow));
  const Json forms = test::postedForms(server, "/api/v1.0.7-beta/qf/neighbours/get");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0], (Json{{"baseid", "0"}, {"type", "ashdeep"}}));

  board->Get();
  board->Clear();
  test::settleHttp();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(board->basesAll.empty());
  EXPECT_TRUE(board->baseData.empty());
}

}  // namespace
}  // namespace qf::maproom_ashdeep
