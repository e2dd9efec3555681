// The neighbour layer's merge and board placement: tribe slots, ring search around a yard's
// start cell, the board's limit, and the marker state rules.
#include "maproom/PlayerLayer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maproom/MapRoom.hpp"
#include "maproom/Obstruction.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom/views/MapView.hpp"
#include "ui/ui_fixture.hpp"

namespace qf::maproom {
namespace {

using Json = value::Json;
using Cell = std::pair<int, int>;

// Merges made-up server replies into a PlayerLayer and checks where the markers land on the board
// and which records are kept. A test calls makeLayer(), may change the layer's limits, then calls
// merge() once or more and compares the cells in order. Yards get their start cell from base id
// and seed, tribes a fixed slot from their name. Obstructions are shared by all layers, so they
// are cleared on both sides of a test.
class NeighbourLayerTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GLOBAL::t() = 5000;
    Obstruction::Clear();
  }
  void TearDown() override {
    // A test may have dropped the layer itself, so the pointer can be null here.
    if (layer) layer->Clear();
    Obstruction::Clear();
    UiTest::TearDown();
  }
  // The player's own yard starts on (1 + id mod 15, 1 + seed mod 15).
  void makeLayer(std::int64_t id = 14, std::int64_t seed = 14) {
    // The defaults put the player on (1 + 14, 1 + 14) = (15, 15), a corner that the other yards in
    // these tests do not start on.
    layer = std::make_shared<PlayerLayer>(id, seed, "");
    layer->init();
  }
  // The base id decides the start column and the seed the start row: neighbour(5, 7) starts on (6,
  // 8). Keys in more replace the defaults.
  static Json neighbour(std::int64_t baseid, std::int64_t seed, Json more = Json::object()) {
    Json e{{"baseid", baseid}, {"basename", "N" + std::to_string(baseid) + "'s Yard"}, {"baseseed", seed},
           {"level", 10},      {"saved", 0},          {"attackpermitted", 1}, {"trucestate", ""}};
    for (const auto& [k, v] : more.items()) e[k] = v;
    return e;
  }
  static Json tribe(std::int64_t baseid, const std::string& name, int level) {
    return Json{{"baseid", baseid}, {"basename", name}, {"level", level}, {"wm", 1}, {"friend", 0}};
  }
  // Can be called again on the same layer, as a later reply would be; known bases are then updated
  // instead of added.
  void merge(const Json& bases, const Json& tribes = Json::array()) {
    layer->Create(Json{{"error", 0}, {"bases", bases}, {"wmbases", tribes}});
  }
  // Keeps the order of the markers, so a comparison also checks the order in which they were
  // placed.
  static std::vector<Cell> cells(const std::vector<PlayerLayer::MarkerPtr>& markers) {
    std::vector<Cell> out;
    for (const auto& m : markers) out.emplace_back(m->mapX, m->mapY);
    return out;
  }

  std::shared_ptr<PlayerLayer> layer;
};

TEST_F(NeighbourLayerTest, TribesTakeTheSlotOfTheirFirstLetterAndOneSlotHoldsOne) {
  makeLayer();
  // Raised from the usual 3 so that all four slots can be filled in one merge.
  layer->_wmbToDisplay = 4;
  merge(Json::array(), Json::array({tribe(1, "Legion", 3), tribe(2, "kozu", 3), tribe(3, "Abunakki", 4),
                                    tribe(4, "Dread", 5)}));
  EXPECT_EQ(cells(layer->basesWM), (std::vector<Cell>{{2, 7}, {7, 4}, {10, 11}, {14, 11}}));
  EXPECT_DOUBLE_EQ(layer->basesWM[0]->x(), 130 + 85 * 2) << "a tribe has no offset";
  EXPECT_DOUBLE_EQ(layer->basesWM[0]->y(), 130 + 85 * 7);

  // Same letter: the first (the lower level) keeps the slot; the other is neither listed nor
  // counted, so a later tribe is still placed within the quota of 3.
  layer->Clear();
  makeLayer();
  // If Lurk and Zed counted, the quota of 3 would be used up before Kozu and Dread were reached.
  merge(Json::array(), Json::array({tribe(11, "Legion", 2), tribe(12, "Lurk", 4), tribe(13, "Zed", 5),
                                    tribe(14, "Kozu", 6), tribe(15, "Dread", 7)}));
  EXPECT_EQ(cells(layer->basesWM), (std::vector<Cell>{{2, 7}, {7, 4}, {14, 11}}))
      << "'Zed' wants slot 0 too, and is dropped";
  EXPECT_FALSE(layer->recordFor(12));
  EXPECT_FALSE(layer->recordFor(13));
  EXPECT_EQ(layer->baseData.size(), 3u);
  EXPECT_TRUE(layer->recordFor(15));
}

TEST_F(NeighbourLayerTest, AYardKeepsAFreeStartCellAndOtherwiseTakesTheFirstFreeRingCellInsideTheBox) {
  makeLayer(7, 7);  // the player on (8, 8)
  ASSERT_EQ(cells(layer->basesAll), (std::vector<Cell>{{8, 8}}));
  // Nine yards on the start cell (6, 8), then two on (1, 1).
  Json bases = Json::array();
  // Ids 5, 20, up to 125 all leave 5 when divided by 15, so all nine want column 6. The first
  // keeps (6, 8) and the other eight fill ring 1 exactly.
  for (int i = 0; i < 9; ++i) bases.push_back(neighbour(5 + 15 * i, 7));
  bases.push_back(neighbour(15, 30));
  // Ids 15 and 30 with seeds 30 and 15 both give (1, 1). For the second, ring 1 covers cells 0 to
  // 2, all outside the box, and in ring 2 only the corner (3, 3) is inside.
  bases.push_back(neighbour(30, 15));
  merge(bases);
  EXPECT_EQ(cells(layer->basesForeign), (std::vector<Cell>{{6, 8},
                                                           {5, 7},
                                                           {5, 8},
                                                           {5, 9},
                                                           {6, 7},
                                                           {6, 9},
                                                           {7, 7},
                                                           {7, 8},
                                                           {7, 9},
                                                           {1, 1},
                                                           {3, 3}}))
      << "ring 1 in its order; (1, 1) kept though outside the box; moved only into cells 3 to 14";
  // The offset is the base id mod 42.5, across and down.
  const auto& moved = layer->basesForeign[1];  // base id 20
  // 20 is below 42.5 and is used whole: 130 + 425 + 20 = 575.
  EXPECT_DOUBLE_EQ(moved->x(), 130 + 85 * 5 + 20);
  const auto& big = layer->basesForeign[8];  // base id 125: 125 - 2 × 42.5
  EXPECT_DOUBLE_EQ(big->y(), 130 + 85 * 9 + 40);
  EXPECT_TRUE(layer->baseExistsAt(3, 3));
  EXPECT_FALSE(layer->baseExistsAt(4, 4));
}

TEST_F(NeighbourLayerTest, AYardWithNoFreeCellHasARecordButNoMarkerAndNoDot) {
  makeLayer();
  auto view = MapView::instance();
  view->Setup(layer);
  // Covers the whole board, since even cell 15 begins at 130 + 85 × 15 = 1405. It is registered
  // after makeLayer(), so the player's own marker is already placed.
  Obstruction::Register(Rect{0, 0, 3000, 3000});
  merge(Json::array({neighbour(5, 7)}));
  // The layer holds its mini map weakly and has one only because view->Setup() ran first.
  layer->miniMap.lock()->Update(layer->basesForeign, layer->basesWM);
  ASSERT_TRUE(layer->recordFor(5));
  EXPECT_EQ(layer->baseData.size(), 1u);
  EXPECT_TRUE(layer->basesForeign.empty());
  EXPECT_FALSE(layer->markerFor(5));
  EXPECT_TRUE(view->miniMap->dots().empty());
  view->Clear();
  // The view lets go of the layer first; the empty pointer then makes TearDown skip its own
  // Clear().
  layer.reset();
}

TEST_F(NeighbourLayerTest, AFullBoardAddsNoMoreYardsButEveryReplyUpdatesTheKnownOnes) {
  makeLayer();  // the player on (15, 15), off the rows the yards take
  Json bases = Json::array();
  // Gives 12 full rows of 15 with no two yards on one start cell: k = 179 starts on (15, 12). No
  // ring search is needed, so only the limit can stop a yard.
  for (int k = 0; k < PlayerLayer::kPlayersLimit; ++k) bases.push_back(neighbour(k, k / 15));
  merge(bases);
  ASSERT_EQ(layer->basesForeign.size(), 180u);
  const auto last = layer->recordFor(179);
  int changes = 0;
  // Listening on the record taken before the second merge shows that the same object is updated,
  // not replaced.
  last->addEventListener(model::BaseObject::kChange, [&](Event&) { ++changes; });

  bases[179]["trucestate"] = "requested";
  // The new yard comes last in the reply, after the 180 known ones, so the full board alone keeps
  // it out.
  bases.push_back(neighbour(500, 3));
  merge(bases);
  EXPECT_EQ(last->trucestate, "requested");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(layer->basesForeign.size(), 180u);
  EXPECT_FALSE(layer->recordFor(500)) << "no record beyond the limit";
  EXPECT_EQ(layer->basesAll.front(), layer->player);
  EXPECT_EQ(layer->getChildAt(layer->numChildren() - 1), layer->player) << "raised above the rest";
}

TEST_F(NeighbourLayerTest, TutorialModeIgnoresTheNeighboursAndPlacesOneTribe) {
  makeLayer();
  // Both limits must be set before the merge, which reads them while placing.
  layer->_playersLimit = 0;
  layer->_wmbToDisplay = 1;
  merge(Json::array({neighbour(5, 7)}), Json::array({tribe(1, "Kozu", 2), tribe(2, "Legion", 3)}));
  EXPECT_TRUE(layer->basesForeign.empty());
  // The one record is Kozu's: neither the neighbour nor the tribe beyond the quota leaves one.
  EXPECT_EQ(layer->baseData.size(), 1u);
  EXPECT_EQ(cells(layer->basesWM), (std::vector<Cell>{{7, 4}}));
}

TEST_F(NeighbourLayerTest, AMarkerThatChangesStateClosesTheOneOpenedBeforeAndADownIsTheLayers) {
  makeLayer();
  merge(Json::array({neighbour(5, 7), neighbour(6, 7)}), Json::array({tribe(1, "Kozu", 2)}));
  ASSERT_EQ(layer->basesForeign.size(), 2u);
  int downs = 0;
  // The listener sits on the layer, so it counts only if the layer passes on a marker's down.
  layer->addEventListener(BoardMarker::kDown, [&](Event&) { ++downs; });
  auto a = layer->basesForeign[0], b = layer->basesForeign[1], t = layer->basesWM[0];
  a->setState(BoardMarker::kOver);
  EXPECT_EQ(layer->lastOpened.lock(), a);
  EXPECT_EQ(layer->getChildAt(layer->numChildren() - 1), a) << "raised";
  // One state change does three things: it closes a, makes b the remembered marker and sends the
  // down event.
  b->setState(BoardMarker::kDown);
  EXPECT_EQ(a->state(), BoardMarker::kOff);
  EXPECT_EQ(layer->lastOpened.lock(), b);
  EXPECT_EQ(downs, 1);
  // Opening a tribe still closes the yard remembered before it, then leaves lastOpened empty.
  t->setState(BoardMarker::kOver);
  EXPECT_EQ(b->state(), BoardMarker::kOff);
  EXPECT_FALSE(layer->lastOpened.lock()) << "a tribe leaves nothing remembered";
}

}  // namespace
}  // namespace qf::maproom
