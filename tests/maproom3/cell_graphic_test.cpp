// The hex map's cell graphic with the generated art from the devserver and the real renderer:
// what each kind of cell draws and where, the range outlines at chosen pixels, the pieces in
// the window's shared layers, the buff animation's counter, the hit box, and a small field.
#include "maproom3/MapRoom3CellGraphic.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/render.hpp"
#include "platform/net/http.hpp"
#include "shell/LOGIN.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "view/image_server_fixture.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Cache = MapRoom3AssetCache;
using Graphic = MapRoom3CellGraphic;
using Names = std::vector<std::string>;

constexpr int kSide = 12;
constexpr std::int64_t kMe = 5;
constexpr int kOpen = 40;     // a clover tile, 68 high
constexpr int kBlocked = 60;  // a plant tile, taller than the box

BitmapData render(const DisplayObject& root, int w, int h, double dx = 0, double dy = 0) {
  BitmapData canvas(w, h, true);
  RenderContext ctx;
  ctx.target = &canvas;
  ctx.clip = canvas.rect();
  ctx.matrix = Matrix(1, 0, 0, 1, dx, dy);
  renderDisplayObject(root, ctx);
  return canvas;
}
std::uint32_t alphaAt(const BitmapData& b, int x, int y) { return b.getPixel32(x, y) >> 24; }

// An open 12 x 12 hex map behind the switch, the map's pictures arrived, and a window.
class CellGraphicTest : public test::YardTest, public test::ImageServer {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    attach();
    LOGIN::_playerID() = kMe;
    MapRoomManager::instance().init(true, "");
    MapRoom3Terrain terrain;
    terrain.width = terrain.height = kSide;
    terrain.heights.assign(kSide * kSide, kOpen);
    terrain.types.assign(kSide * kSide, -1);
    store = std::make_shared<MapRoom3Data>(std::move(terrain));
    for (int i = 0; i < 100 && !store->areAllCellsCreated(); ++i) store->UpdateCellCreation();
    ASSERT_TRUE(store->areAllCellsCreated());
    MapRoom3::current()->setData(store);
    MapRoomManager::instance().isOpen = true;  // relations are worked out while the map is open
    Cache::instance().Load();
    MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
    ASSERT_TRUE(drain());
    ASSERT_TRUE(Cache::instance().areAssetsLoaded());
    window = std::make_shared<MapRoom3Window>();
  }
  void TearDown() override {
    for (auto& g : graphics) g->Clear();
    graphics.clear();
    window.reset();
    store.reset();
    YardTest::TearDown();
  }

  MapRoom3Cell& at(int x, int y) { return *store->GetMapRoom3Cell(x, y); }
  void parse(std::initializer_list<Json> records) { store->ParseCellData(Json{{"celldata", Json(records)}}); }
  static Json record(int x, int y, std::uint32_t type, Json more = Json::object()) {
    Json r{{"x", x}, {"y", y}, {"b", type}, {"bid", 1000 + y * kSide + x}, {"uid", 9}, {"rel", 1}, {"n", "Tam"},
           {"l", 4}};
    for (auto& [k, v] : more.items()) r[k] = v;
    return r;
  }
  // Placed on the canvas as the window places it, then handed its cell.
  Graphic& show(int x, int y) {
    auto g = std::make_shared<Graphic>(window.get());
    g->setPosition(x * 104 + (y % 2 ? 52 : 0), y * 50);
    g->cellIndex(y * kSide + x);
    window->tileLayer()->addChild(g);
    g->setMapCell(&at(x, y));
    graphics.push_back(g);
    return *g;
  }

  // What the icon layer shows, bottom to top, by picture path.
  static std::string nameOf(const ConstBitmapDataPtr& pic) {
    for (const auto& path : Cache::IMAGES_TO_LOAD)
      if (Cache::instance().GetAsset(path) == pic) return path.substr(path.rfind('/') + 1);
    for (int i = 0; i < Cache::DAMAGE_BAR_NUM_SEGMENTS; ++i)
      if (Cache::instance().GetDamageBarSegmentAsset((i + 0.5) / 17) == pic) return "bar " + std::to_string(i);
    return "?";
  }
  static Names icons(const Graphic& g) {
    Names out;
    for (const auto& child : g.iconLayer()->children()) {
      if (auto anim = std::dynamic_pointer_cast<SpriteSheetAnimation>(child)) {
        const std::string& key = anim->spriteData->key;
        out.push_back("buff " + key.substr(key.rfind('_') + 1));
      } else if (auto bmp = std::dynamic_pointer_cast<Bitmap>(child)) {
        out.push_back(nameOf(bmp->bitmapData()));
      }
    }
    return out;
  }
  static std::string glow(const Graphic& g) {
    if (!g.cellOverlayLayer()->parent() || g.cellOverlayLayer()->numChildren() == 0) return "";
    return nameOf(std::dynamic_pointer_cast<Bitmap>(g.cellOverlayLayer()->getChildAt(0))->bitmapData());
  }
  static std::string label(const Graphic& g) {
    return g.infoLayer()->parent() && g.label() && g.infoLayer()->contains(g.label().get()) ? g.label()->text() : "";
  }

  std::shared_ptr<MapRoom3Data> store;
  std::shared_ptr<MapRoom3Window> window;
  std::vector<std::shared_ptr<Graphic>> graphics;
};

TEST(CellGraphicRange, OutlinesAtChosenPixels) {
  const struct {
    int range;
    std::vector<std::pair<int, int>> inside, outside;
  } cases[] = {
      // An ellipse 104 by 50.
      {0, {{48, 0}, {-49, 0}, {0, 22}, {0, -23}}, {{55, 0}, {-56, 0}, {0, 27}, {0, -28}}},
      // An ellipse 312 by 150.
      {1, {{152, 0}, {-153, 0}, {0, 72}, {0, -73}}, {{159, 0}, {-160, 0}, {0, 77}, {0, -78}}},
      // a = 130, b = 125, c = 26: tips cut back to 247, the top edge at 125, the corners
      // rounded inside where a sharp hexagon would still cover.
      {2,
       {{244, 0}, {-245, 0}, {0, -123}, {0, 122}, {120, -115}, {-121, 114}},
       {{250, 0}, {-251, 0}, {0, -128}, {0, 127}, {129, -123}, {-130, 122}}},
      // a = 182, b = 175, c = 52.
      {3,
       {{335, 0}, {-336, 0}, {0, -173}, {0, 172}, {164, -157}, {-165, 156}},
       {{341, 0}, {-342, 0}, {0, -178}, {0, 177}, {178, -171}, {-179, 170}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    auto shape = std::make_shared<Shape>();
    Graphic::DrawRangeShape(shape->graphics(), c.range);
    shape->setPosition(400, 300);
    const BitmapData out = render(*shape, 800, 600);
    for (auto [x, y] : c.inside) EXPECT_EQ(out.getPixel32(400 + x, 300 + y), 0xFFFFFFFFu) << x << "," << y;
    for (auto [x, y] : c.outside) EXPECT_EQ(alphaAt(out, 400 + x, 300 + y), 0u) << x << "," << y;
  }
}

TEST_F(CellGraphicTest, APlayersRangeGoesIntoTheRangeLayersCentredOnTheBox) {
  parse({record(4, 3, EnumYardType::PLAYER, {{"uid", kMe}, {"rel", 0}, {"r", 2}})});
  Graphic& g = show(4, 3);
  ASSERT_EQ(g.rangeShape()->parent(), window->rangeLayer().get());
  ASSERT_EQ(g.rangeGlowShape()->parent(), window->rangeGlowLayer().get());
  EXPECT_EQ(window->mouseoverRangeLayer()->numChildren(), 0);
  // The box of (4, 3) starts at (468, 150); its centre is (520, 184).
  // The window draws neither layer as it is (a mask, a glow), so the outlines are drawn alone.
  for (const auto& shape : {g.rangeShape(), g.rangeGlowShape()}) {
    const BitmapData out = render(*shape, 1000, 500);
    EXPECT_EQ(out.getPixel32(520 + 244, 184), 0xFFFFFFFFu);
    EXPECT_EQ(alphaAt(out, 520 + 250, 184), 0u);
    EXPECT_EQ(out.getPixel32(520, 184 - 123), 0xFFFFFFFFu);
    EXPECT_EQ(alphaAt(out, 520, 184 - 128), 0u);
    EXPECT_EQ(out.getPixel32(520 - 245, 184), 0xFFFFFFFFu);
  }
}

TEST_F(CellGraphicTest, AHoveredForeignCellShowsItsRangeInTheMouseoverLayersFromRangeTwo) {
  parse({record(4, 4, EnumYardType::PLAYER, {{"r", 2}}), record(8, 4, EnumYardType::PLAYER, {{"r", 1}})});
  Graphic& two = show(4, 4);
  Graphic& one = show(8, 4);
  EXPECT_FALSE(two.rangeShape()->parent()) << "nothing until hovered";
  two.mousedover(true);
  one.mousedover(true);
  EXPECT_EQ(two.rangeShape()->parent(), window->mouseoverRangeLayer().get());
  EXPECT_EQ(two.rangeGlowShape()->parent(), window->mouseoverRangeGlowLayer().get());
  EXPECT_FALSE(one.rangeShape()->parent());
  EXPECT_EQ(window->rangeLayer()->numChildren(), 0);
  EXPECT_EQ(render(*two.rangeShape(), 1300, 500).getPixel32(416 + 52 + 240, 200 + 34), 0xFFFFFFFFu);
  EXPECT_TRUE(one.rangeShape()->graphics().empty()) << "range 1 draws nothing";
  two.mousedover(false);
  EXPECT_FALSE(two.rangeShape()->parent());
  EXPECT_EQ(window->mouseoverRangeLayer()->numChildren(), 0);
}

TEST_F(CellGraphicTest, OpenTilesLieInTheBaseLayerAndBlockedOnesRiseAboveTheirBox) {
  parse({Json{{"x", 2}, {"y", 3}, {"i", kBlocked}}});
  Graphic& open = show(1, 2);
  Graphic& blocked = show(2, 3);
  ASSERT_TRUE(open.tileImage() && blocked.tileImage());
  EXPECT_EQ(open.tileImage()->parent(), window->baseLayer().get());
  EXPECT_DOUBLE_EQ(open.tileImage()->x(), 104);
  EXPECT_DOUBLE_EQ(open.tileImage()->y(), 100);
  EXPECT_EQ(blocked.tileImage()->parent(), blocked.backgroundLayer().get());
  const double h = blocked.tileImage()->bitmapData()->height();
  ASSERT_GT(h, 68);
  EXPECT_DOUBLE_EQ(blocked.tileImage()->y(), 68 - h);
  EXPECT_DOUBLE_EQ(blocked.tileImage()->x(), 0);
  // Drawn: the plant shows above the box's top edge (the box of (2, 3) starts at y 150).
  const BitmapData out = render(*window->scrollingCanvas(), 500, 300);
  EXPECT_GT(alphaAt(out, 312, 150 - 10), 200u);
  EXPECT_GT(alphaAt(out, 312, 150 + 60), 200u);
  EXPECT_EQ(alphaAt(out, 312, 150 + 70), 0u) << "nothing below the box";
}

TEST_F(CellGraphicTest, WhatEachCellDraws) {
  // Neighbours of the fortifications below, on an even row (4) and an odd one (7).
  parse({
      record(0, 1, EnumYardType::PLAYER, {{"lo", 2}}),               // invisible
      record(1, 1, EnumYardType::PLAYER, {{"i", kBlocked}}),         // blocked
      Json{{"x", 2}, {"y", 1}},                                      // no base
      record(3, 1, EnumYardType::FORTIFICATION, {{"rel", 0}}),       // fortifies nothing
      record(4, 1, EnumYardType::FORTIFICATION, {{"d", 1}}),         // destroyed
      record(5, 1, EnumYardType::PLAYER, {{"rel", 7}, {"p", 1}}),    // protected, no relationship
      record(6, 1, EnumYardType::FORTIFICATION, {{"rel", 7}}),
      record(7, 1, EnumYardType::EMPTY, {{"uid", 0}, {"rel", 3}}),   // wild monsters
      record(8, 1, EnumYardType::RESOURCE, {{"rel", 2}, {"dm", 1}}),
      record(9, 1, EnumYardType::STRONGHOLD, {{"dm", 100}}),
      // even row 4: west and north-east owned, so the one at (4, 4) points west
      record(3, 4, EnumYardType::RESOURCE), record(4, 3, EnumYardType::RESOURCE),
      record(4, 4, EnumYardType::FORTIFICATION, {{"rel", 2}}),
      // odd row 7: east owned besides north-west, so (4, 7) points east
      record(5, 7, EnumYardType::PLAYER), record(4, 6, EnumYardType::STRONGHOLD),
      record(4, 7, EnumYardType::FORTIFICATION, {{"rel", 3}}),
      // odd row 9: only north-east, which is (x + 1, y - 1) there
      record(8, 8, EnumYardType::RESOURCE), record(7, 9, EnumYardType::FORTIFICATION),
      // even row 10: only north-west, which is (x - 1, y - 1) there
      record(1, 9, EnumYardType::PLAYER), record(2, 10, EnumYardType::FORTIFICATION, {{"rel", 0}}),
      // the same two rules the other way round: east and west on the even row 10, west and
      // north-east on the odd row 11
      record(5, 10, EnumYardType::RESOURCE), record(7, 10, EnumYardType::RESOURCE),
      record(6, 10, EnumYardType::FORTIFICATION),
      record(7, 11, EnumYardType::RESOURCE), record(9, 10, EnumYardType::STRONGHOLD),
      record(8, 11, EnumYardType::FORTIFICATION),
      // the south on the even row 0: (x, y + 1) is its south-east, (x - 1, y + 1) its south-west
      record(8, 0, EnumYardType::FORTIFICATION), record(10, 0, EnumYardType::FORTIFICATION),
  });
  const struct {
    int x, y;
    bool tile;
    const char* glow;
    Names icons;
    const char* label;
  } cases[] = {
      {0, 1, true, "", {}, ""},
      {1, 1, true, "", {}, ""},
      {2, 1, true, "", {}, ""},
      {3, 1, true, "", {"fortification_v2.png", "fortification_light_blue_v2.png"}, ""},
      {4, 1, true, "", {"fortification_v2.png"}, ""},
      {5, 1, true, "", {"player_base.png", "damage_protection.png"}, "Tam (4)"},
      {6, 1, true, "", {"fortification_west_v2.png"}, ""},  // its owner's (5, 1) to the west
      {7, 1, true, "glow_yellow.png", {"wild_monster_base_v2.png"}, "Tam (4)"},
      {8, 1, true, "glow_green.png", {"resource_cell.png", "bar 0"}, "Tam (4)"},
      // a stronghold lies in its own range: its owner's effect
      {9, 1, true, "glow_red.png", {"buff enemy.v3.png", "guard_tower.png", "bar 16"}, "Tam (4)"},
      {4, 4, true, "", {"fortification_west_v2.png", "fortification_light_green_v2.png"}, ""},
      {4, 7, true, "", {"fortification_east_v2.png", "fortification_light_yellow_v2.png"}, ""},
      {7, 9, true, "", {"fortification_north_east_v2.png", "fortification_light_red_v2.png"}, ""},
      {2, 10, true, "", {"fortification_north_west_v2.png", "fortification_light_blue_v2.png"}, ""},
      {6, 10, true, "", {"fortification_east_v2.png", "fortification_light_red_v2.png"}, ""},
      {8, 11, true, "", {"fortification_west_v2.png", "fortification_light_red_v2.png"}, ""},
      {8, 0, true, "", {"fortification_south_east_v2.png", "fortification_light_red_v2.png"}, ""},
      {10, 0, true, "", {"fortification_south_west_v2.png", "fortification_light_red_v2.png"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Graphic& g = show(c.x, c.y);
    EXPECT_EQ(g.tileImage() != nullptr, c.tile);
    EXPECT_EQ(glow(g), c.glow);
    EXPECT_EQ(icons(g), c.icons);
    EXPECT_EQ(label(g), c.label);
    EXPECT_FALSE(g.rangeShape()->parent());
  }
}

TEST_F(CellGraphicTest, FullFortificationNeedsEveryNeighbourToFortify) {
  // (5, 5) on an odd row, ringed by its owner's fortifications; (2, 2) on an even row ringed
  // by another owner's; (0, 8) on the map's edge with every neighbour on the map its owner's.
  auto ring = [](int x, int y, std::int64_t owner) {
    std::vector<Json> out;
    const int s = y % 2;
    for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x + s, y - 1}, {x - 1 + s, y - 1}, {x + s, y + 1},
                          {x - 1 + s, y + 1}})
      if (nx >= 0) out.push_back(record(nx, ny, EnumYardType::FORTIFICATION, {{"uid", owner}}));
    return out;
  };
  Json records = Json::array();
  for (const Json& r : ring(5, 5, 9)) records.push_back(r);
  for (const Json& r : ring(2, 2, 8)) records.push_back(r);
  for (const Json& r : ring(0, 8, 9)) records.push_back(r);
  records.push_back(record(5, 5, EnumYardType::RESOURCE));
  records.push_back(record(2, 2, EnumYardType::PLAYER));
  records.push_back(record(0, 8, EnumYardType::STRONGHOLD));
  store->ParseCellData(Json{{"celldata", records}});

  EXPECT_TRUE(Graphic::IsFullyFortified(at(5, 5)));
  EXPECT_EQ(icons(show(5, 5)), (Names{"fully_fortified_back.png", "resource_cell.png", "fully_fortified_front.png"}));
  EXPECT_FALSE(Graphic::IsFullyFortified(at(2, 2)));
  EXPECT_EQ(icons(show(2, 2)), (Names{"player_base.png"}));
  EXPECT_FALSE(Graphic::IsFullyFortified(at(0, 8))) << "the border cell fortifies nothing";
  EXPECT_EQ(icons(show(0, 8)), (Names{"buff enemy.v3.png", "guard_tower.png"}));
  // One neighbour that stops fortifying undoes it.
  parse({record(6, 5, EnumYardType::FORTIFICATION, {{"d", 0}, {"tid", 3}})});
  EXPECT_FALSE(Graphic::IsFullyFortified(at(5, 5)));
}

TEST_F(CellGraphicTest, BuffEffectByWhoseStrongholdsReachTheCell) {
  // Strongholds of range 1: mine at (2, 2), one of owner 9 at (4, 2), one of owner 8 at (9, 8).
  parse({
      record(2, 2, EnumYardType::STRONGHOLD, {{"uid", kMe}, {"rel", 0}, {"r", 1}}),
      record(4, 2, EnumYardType::STRONGHOLD, {{"r", 1}}),
      record(9, 8, EnumYardType::STRONGHOLD, {{"uid", 8}, {"r", 1}}),
      record(3, 2, EnumYardType::RESOURCE),  // owner 9, beside both
      record(9, 9, EnumYardType::RESOURCE),  // owner 9, beside owner 8's only
      record(6, 6, EnumYardType::RESOURCE),  // out of reach
  });
  const struct {
    int x, y;
    const char* effect;
  } cases[] = {{3, 2, "mixed.v3.png"}, {9, 9, ""},          {2, 2, "player.v3.png"},
               {4, 2, "enemy.v3.png"}, {9, 8, "enemy.v3.png"}, {6, 6, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const Names drawn = icons(show(c.x, c.y));
    ASSERT_FALSE(drawn.empty());
    if (*c.effect) {
      EXPECT_EQ(drawn.front(), std::string("buff ") + c.effect) << "at the bottom of the icon layer";
    } else {
      EXPECT_EQ(drawn.front().rfind("buff", 0), std::string::npos);
    }
  }
  // Centred like the icons (a frame of 50 by 60), then 20 up.
  const auto& effect = graphics[0]->buffEffect();
  ASSERT_TRUE(effect);
  EXPECT_DOUBLE_EQ(effect->x(), 27);
  EXPECT_DOUBLE_EQ(effect->y(), 4 - 20);
}

TEST_F(CellGraphicTest, TheBuffCounterLivesInTheCellAndGoesOnInALaterGraphic) {
  parse({record(5, 5, EnumYardType::STRONGHOLD, {{"r", 1}})});
  at(5, 5).currentBuffEffectFrame(38);
  Graphic& first = show(5, 5);
  ASSERT_TRUE(first.buffEffect());
  EXPECT_EQ(first.buffEffect()->currentFrame, 38);
  for (int i = 0; i < 3; ++i) first.TickFast();
  EXPECT_EQ(at(5, 5).currentBuffEffectFrame(), 41) << "the counter keeps growing";
  first.redrawTile();
  ASSERT_TRUE(first.buffEffect());
  EXPECT_EQ(first.buffEffect()->currentFrame, 41) << "a redraw goes on from the counter";
  // Frame 41 mod 40 shows the sheet's second frame.
  const auto sheet = Cache::instance().GetStrongholdBuffEffectEnemy();
  BitmapData expected(50, 60, true, 0);
  expected.copyPixels(*sheet->image, {50, 0, 50, 60}, {0, 0});
  for (int y = 5; y < 60; y += 9)
    for (int x = 3; x < 50; x += 7)
      ASSERT_EQ(first.buffEffect()->canvas()->getPixel32(x, y), expected.getPixel32(x, y)) << x << "," << y;
  first.Clear();
  graphics.clear();
  Graphic& later = show(5, 5);
  ASSERT_TRUE(later.buffEffect());
  EXPECT_EQ(later.buffEffect()->currentFrame, 41);
  later.TickFast();
  EXPECT_EQ(at(5, 5).currentBuffEffectFrame(), 42);
}

TEST_F(CellGraphicTest, ZoomedOutThereAreNoLabelsAndNoBuffs) {
  parse({record(5, 5, EnumYardType::STRONGHOLD, {{"r", 1}})});
  window->scrollingCanvas()->setScale(0.5);
  Graphic& g = show(5, 5);
  EXPECT_EQ(icons(g), (Names{"guard_tower.png"}));
  EXPECT_EQ(label(g), "");
  EXPECT_EQ(window->infoLayer()->numChildren(), 0);
  window->scrollingCanvas()->setScale(1);
  g.redrawTile();
  EXPECT_EQ(icons(g), (Names{"buff enemy.v3.png", "guard_tower.png"}));
  EXPECT_EQ(label(g), "Tam (4)");
}

TEST_F(CellGraphicTest, HighlightAndLabelFollowHoverAndSelection) {
  parse({record(3, 3, EnumYardType::PLAYER)});
  Graphic& g = show(3, 3);
  // Box of (3, 3) at (364, 150); the highlight ellipse at (0, 9), centre (416, 184).
  auto centreAlpha = [&] { return alphaAt(render(*g.highlightLayer(), 120, 80), 52, 34); };
  EXPECT_EQ(centreAlpha(), 0u);
  g.mousedover(true);
  EXPECT_NEAR(centreAlpha(), 0.3 * 255, 2);
  EXPECT_FALSE(g.infoLayer()->visible()) << "the label hides under the pointer";
  g.selected(true);
  EXPECT_NEAR(centreAlpha(), 0.5 * 255, 2) << "selection wins";
  g.mousedover(false);
  EXPECT_NEAR(centreAlpha(), 0.5 * 255, 2);
  EXPECT_TRUE(g.infoLayer()->visible());
  g.selected(false);
  EXPECT_EQ(centreAlpha(), 0u);
  // The label: 156 by 20 at (-26, 48) under the box, on the window's canvas.
  EXPECT_EQ(g.infoLayer()->parent(), window->infoLayer().get());
  EXPECT_DOUBLE_EQ(g.infoLayer()->x(), 364);
  EXPECT_DOUBLE_EQ(g.infoLayer()->y(), 150);
  EXPECT_DOUBLE_EQ(g.label()->x(), -26);
  EXPECT_DOUBLE_EQ(g.label()->y(), 48);
  EXPECT_DOUBLE_EQ(g.label()->boxWidth(), 156);
  EXPECT_DOUBLE_EQ(g.label()->boxHeight(), 20);
  const BitmapData out = render(*window->infoLayer(), 600, 260);
  int white = 0, dark = 0;
  for (int y = 198; y < 218; ++y)
    for (int x = 338; x < 494; ++x) {
      const std::uint32_t p = out.getPixel32(x, y);
      if (p == 0xFFFFFFFFu) ++white;
      if ((p >> 24) > 100 && (p & 0xFFFFFF) < 0x303030) ++dark;
    }
  EXPECT_GT(white, 20) << "white text";
  EXPECT_GT(dark, 20) << "with a black outline";
}

TEST_F(CellGraphicTest, IconsCentreWithHalvesRoundedUpAndTheBarSitsOnTheTopEdge) {
  parse({record(3, 3, EnumYardType::PLAYER, {{"dm", 50}})});
  Graphic& g = show(3, 3);
  ASSERT_EQ(g.iconLayer()->numChildren(), 2);
  const auto icon = g.iconLayer()->getChildAt(0);
  EXPECT_DOUBLE_EQ(icon->x(), 32);  // (104 - 40) / 2
  EXPECT_DOUBLE_EQ(icon->y(), 14);
  const auto bar = g.iconLayer()->getChildAt(1);
  EXPECT_DOUBLE_EQ(bar->x(), 32);  // (104 - 41) / 2 = 31.5
  EXPECT_DOUBLE_EQ(bar->y(), 0);
}

TEST_F(CellGraphicTest, TheHitBoxIsTheHexagon) {
  parse({record(0, 0, EnumYardType::PLAYER)});
  Graphic& g = show(0, 0);
  EXPECT_EQ(g.hitArea(), g.hitBox());
  const struct {
    double x, y;
    bool hit;
  } cases[] = {{52, 2, true}, {52, 34, true}, {2, 34, true}, {102, 48, true}, {52, 66, true},
               {5, 3, false}, {100, 3, false}, {3, 65, false}, {101, 66, false}};
  for (const auto& c : cases) EXPECT_EQ(g.hitBox()->hitTestPoint(c.x, c.y, true), c.hit) << c.x << "," << c.y;
  EXPECT_EQ(alphaAt(render(g, 104, 68), 52, 34), 255u) << "the icon";
  EXPECT_EQ(alphaAt(render(*g.hitBox(), 104, 68), 52, 34), 0u) << "the box itself is invisible";
}

TEST_F(CellGraphicTest, SettingACellMovesTheBackReferenceAndClearLetsGo) {
  parse({record(1, 1, EnumYardType::PLAYER, {{"uid", kMe}, {"r", 1}}), record(2, 1, EnumYardType::PLAYER)});
  Graphic& g = show(1, 1);
  EXPECT_EQ(at(1, 1).cellGraphic(), &g);
  EXPECT_EQ(window->rangeLayer()->numChildren(), 1);
  EXPECT_EQ(window->baseLayer()->numChildren(), 1);
  g.setMapCell(&at(2, 1));
  EXPECT_EQ(at(1, 1).cellGraphic(), nullptr);
  EXPECT_EQ(at(2, 1).cellGraphic(), &g);
  EXPECT_EQ(window->rangeLayer()->numChildren(), 0);
  EXPECT_EQ(window->baseLayer()->numChildren(), 1);
  g.Clear();
  EXPECT_EQ(at(2, 1).cellGraphic(), nullptr);
  for (const auto& layer : {window->baseLayer(), window->cellOverlayLayer(), window->infoLayer()})
    EXPECT_EQ(layer->numChildren(), 0);
  EXPECT_EQ(g.numChildren(), 0);
  g.redrawTile();  // a cleared graphic draws nothing again
  EXPECT_EQ(window->baseLayer()->numChildren(), 0);
}

// A player named with markup, from the devserver's hex world: the label shows it as it is.
TEST_F(CellGraphicTest, ANameFromTheServerShowsLiterally) {
  server.control("hexworld", {{"seed", "7"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
  const auto who = server.addPlayer("<b>x</b>&amp;");
  server.control("hexworld", {{"id", std::to_string(who.id)}, {"version", "3"}});
  const test::RawReply reply = test::rawHttp(server.port(), "POST", "/worldmapv3/initworldmap", "",
                                             {{"Authorization", "Bearer " + who.token},
                                              {"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(reply.status, 200);
  const Json cells = json::decode(reply.body);
  ASSERT_FALSE(cells["celldata"].empty());
  Json home = cells["celldata"][0];
  const int x = home["x"].get<int>() % kSide, y = home["y"].get<int>() % kSide;
  home["x"] = x;
  home["y"] = y;
  store->ParseCellData(Json{{"celldata", Json::array({home})}});
  Graphic& g = show(x, y);
  ASSERT_TRUE(g.label());
  EXPECT_EQ(g.label()->text(), "<b>x</b>&amp; (10)");
  EXPECT_NE(g.label()->htmlText().find("&lt;b&gt;x&lt;/b&gt;&amp;amp;"), std::string::npos) << g.label()->htmlText();
}

// The ground below the first tile's height has no tile: the map's background shows there, and
// it must read as ground of the map's own cells, not as dark patches with seams. Cells of
// height 20 lie left of column 6, clover cells (40) right of it; the frame is the window drawn
// with the generated pictures.
TEST_F(CellGraphicTest, LowGroundIsDrawnAsCellsOnTheMapsGridWithoutSeams) {
  constexpr int kLow = 20, kLowColumns = 6;
  std::vector<Json> low;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kLowColumns; ++x) low.push_back(Json{{"x", x}, {"y", y}, {"i", kLow}});
  store->ParseCellData(Json{{"celldata", Json(low)}});
  auto view = std::make_shared<MapRoom3Window>(store);
  view->Init(Point{5, 6});
  const BitmapData out = render(*view, 760, 670);
  std::filesystem::create_directories(QF_SHOTS_DIR);
  const auto png = encodePng(out);
  std::ofstream(std::string(QF_SHOTS_DIR) + "/hex-low-ground.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const double cx = view->scrollingCanvas()->x(), cy = view->scrollingCanvas()->y();
  // The middle colour of a 9 by 9 patch, channel by channel.
  const auto middleColour = [&](double x, double y) {
    std::array<std::vector<int>, 3> ch;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        const std::uint32_t px = out.getPixel32(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
        for (int k = 0; k < 3; ++k) ch[k].push_back(static_cast<int>((px >> (16 - 8 * k)) & 0xFF));
      }
    std::array<int, 3> mid{};
    for (int k = 0; k < 3; ++k) {
      std::nth_element(ch[k].begin(), ch[k].begin() + 40, ch[k].end());
      mid[k] = ch[k][40];
    }
    return mid;
  };
  const auto brightness = [](const std::array<int, 3>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; };
  const auto boxX = [](int c, int r) { return c * 104 + (r % 2 ? 52 : 0); };
  std::vector<std::array<int, 3>> lows;
  double clover = 0;
  int clovers = 0;
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      // The patch lies in the hexagon's upper part, clear of the ground's specks.
      const double x = cx + boxX(c, r) + 52, y = cy + r * 50 + 34, patchY = cy + r * 50 + 11;
      if (x < 60 || x > 700 || y < 60 || y > 610) continue;  // whole in the frame
      SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
      const auto mid = middleColour(x, patchY);
      if (c >= kLowColumns) {
        clover += brightness(mid), ++clovers;
        continue;
      }
      lows.push_back(mid);
      // The cell's edge with its east neighbour (also low) is drawn where the map's cells meet.
      if (c + 1 < kLowColumns) {
        const double edge = cx + boxX(c, r) + 104;
        const int ex = static_cast<int>(edge), ey = static_cast<int>(y);
        const std::uint32_t a = out.getPixel32(ex - 1, ey), b = out.getPixel32(ex, ey);
        const auto lum = [&](std::uint32_t px) {
          return brightness({static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
                             static_cast<int>(px & 0xFF)});
        };
        EXPECT_LT(std::min(lum(a), lum(b)), brightness(mid) * 0.8) << "no edge where the cells meet";
      }
    }
  ASSERT_GT(lows.size(), 10u);
  ASSERT_GT(clovers, 5);
  clover /= clovers;
  for (const auto& mid : lows) {
    EXPECT_GT(brightness(mid), clover * 0.7) << "low ground as light as the clover beside it";
    EXPECT_GT(mid[1], mid[0]) << "green ground";
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mid[k], lows.front()[k], 6) << "every low cell alike: no seams";
  }
  view->Clear();
}

// A small field with every kind of icon, a range and labels, for the eye.
TEST_F(CellGraphicTest, ASmallField) {
  parse({
      record(2, 2, EnumYardType::PLAYER, {{"uid", kMe}, {"rel", 0}, {"r", 1}, {"n", "Home"}, {"l", 12}}),
      record(3, 2, EnumYardType::FORTIFICATION, {{"uid", kMe}, {"rel", 0}}),
      record(1, 2, EnumYardType::RESOURCE, {{"rel", 2}, {"n", "Quarry"}, {"dm", 40}}),
      record(4, 1, EnumYardType::STRONGHOLD, {{"rel", 1}, {"r", 1}, {"n", "Watch"}, {"l", 20}}),
      record(5, 1, EnumYardType::RESOURCE, {{"rel", 1}, {"n", "Mine"}}),
      record(4, 3, EnumYardType::PLAYER, {{"rel", 3}, {"p", 1}, {"r", 2}, {"n", "Ysolde"}, {"l", 30}}),
      // a resource cell ringed by its owner's fortifications (the destroyed one included)
      record(5, 5, EnumYardType::RESOURCE, {{"n", "Keep"}, {"l", 6}}),
      record(6, 5, EnumYardType::FORTIFICATION), record(4, 5, EnumYardType::FORTIFICATION),
      record(6, 4, EnumYardType::FORTIFICATION), record(6, 6, EnumYardType::FORTIFICATION),
      record(5, 6, EnumYardType::FORTIFICATION),
      record(1, 4, EnumYardType::EMPTY, {{"uid", 0}, {"rel", 3}, {"n", "Tribe"}, {"l", 8}}),
      record(5, 4, EnumYardType::FORTIFICATION, {{"d", 1}}),
      Json{{"x", 0}, {"y", 3}, {"i", kBlocked}},
      Json{{"x", 3}, {"y", 5}, {"i", kBlocked}},
  });
  // The map window places the graphics around the view and lays the washes and glows of the
  // ranges; Ysolde's range shows while her cell is hovered.
  auto view = std::make_shared<MapRoom3Window>(store);
  view->Init(Point{3, 3});
  view->SetMousedoverCellGraphic(view->graphicAt(4, 3));
  const BitmapData out = render(*view, 760, 670);
  std::filesystem::create_directories(QF_SHOTS_DIR);
  const auto png = encodePng(out);
  std::ofstream(std::string(QF_SHOTS_DIR) + "/hex-cell-field.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The home and the own fortification draw the player's ranges, the hovered cell its own.
  EXPECT_EQ(view->rangeLayer()->numChildren(), 2);
  EXPECT_EQ(view->mouseoverRangeLayer()->numChildren(), 1);
  ASSERT_TRUE(view->graphicAt(5, 5));
  EXPECT_EQ(icons(*view->graphicAt(5, 5)), (Names{"fully_fortified_back.png", "resource_cell.png", "fully_fortified_front.png"}));
  EXPECT_EQ(label(*view->graphicAt(4, 3)), "Ysolde (30)");
  EXPECT_FALSE(view->graphicAt(4, 3)->infoLayer()->visible());
  view->Clear();
}

}  // namespace
}  // namespace qf
