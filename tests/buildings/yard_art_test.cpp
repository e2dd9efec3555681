// The yard against the generated art: fully built yards of every realm ask the content server
// for no picture it lacks, and a yard with one building of each kind draws each building's
// own pictures, kept as a screenshot in the build tree for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <set>
#include <span>
#include <string>

#include "building_fixture.hpp"
#include "catalogue/art_data.hpp"
#include "catalogue/images.hpp"
#include "platform/core/json.hpp"
#include "platform/display/image_codec.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "support/support.hpp"
#include "view/image_server_fixture.hpp"
#include "yard/WORKERS.hpp"

namespace qf {
namespace {

namespace fs = std::filesystem;
using Json = value::Json;

class YardArt : public test::BuildingTest, public test::ImageServer {
 protected:
  void SetUp() override {}  // each test chooses its yard first
  void TearDown() override {
    if (MAP::inited()) MAP::Clear();
    BuildingTest::TearDown();
  }
  void open(std::uint32_t yardType) {
    BuildingTest::SetUp();
    BASE::yardType() = yardType;
    GLOBAL::SetBuildingProps();
    attach();
    GLOBAL::_render() = true;
    GLOBAL::_catchup() = false;
    showYard();
  }
  static int topLevel(const catalogue::BuildingProps& rec) {
    int level = std::max(rec.levelCount(), 1);
    if (rec.imageData && !rec.imageData->sets.empty()) level = std::max(level, rec.imageData->sets.rbegin()->first);
    return level;
  }
  // Every request the server answered with a placeholder.
  std::set<std::string> placeholders() {
    std::set<std::string> keys;
    for (const auto& e : server.log())
      if (e.value("placeholder", false)) keys.insert(e["path"].get<std::string>());
    return keys;
  }
  static void show(BFOUNDATION& b) { b.Update(true); }
};

struct Realm {
  const char* name;
  std::uint32_t yard;
};
void PrintTo(const Realm& r, std::ostream* os) { *os << r.name; }

class FullyBuiltYard : public YardArt, public ::testing::WithParamInterface<Realm> {};

// Each type the table can make stands at its top level, whole with the last fortification,
// damaged and destroyed, and once at level one; the workers walk about.
TEST_P(FullyBuiltYard, AsksForNoPictureTheGeneratorLacks) {
  open(GetParam().yard);
  workers(3);
  const auto& table = *GLOBAL::_buildingProps();
  int id = 0, made = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const catalogue::BuildingProps& rec = table[i];
    const int type = static_cast<int>(i) + 1;
    if (!rec.imageData || !createBuilding(type)) continue;
    const int top = topLevel(rec);
    const Json copies[] = {{{"l", top}, {"fort", rec.fortImgData ? 4 : 0}},
                           {{"l", top}, {"hp", 1}, {"fort", rec.fortImgData ? 1 + id % 3 : 0}},
                           {{"l", top}, {"hp", 0}},
                           {{"l", 1}}};
    for (const Json& extra : copies) {
      Json r = {{"X", -300 + (id % 30) * 20}, {"Y", -300 + (id / 30) * 20}, {"id", ++id}, {"t", type}};
      r.update(extra);
      show(restore(r));
    }
    ++made;
    ASSERT_FALSE(GLOBAL::_halt()) << type;
  }
  ASSERT_TRUE(drain());
  EXPECT_GT(made, 20);
  int pictures = 0;
  for (const auto& e : server.log()) pictures += e["path"].get<std::string>().rfind("/assets/", 0) == 0;
  EXPECT_GT(pictures, made * 2);
  EXPECT_EQ(requestsFor("monsters/worker.png"), 1);  // the figures share one sheet
  const std::set<std::string> missing = placeholders();
  EXPECT_TRUE(missing.empty()) << json::encode(Json(std::vector<std::string>(missing.begin(), missing.end())));
}

INSTANTIATE_TEST_SUITE_P(Realms, FullyBuiltYard,
                         ::testing::Values(Realm{"Main", EnumYardType::MAIN_YARD},
                                           Realm{"Ashdeep", EnumYardType::ASHDEEP_YARD},
                                           Realm{"Outpost", EnumYardType::OUTPOST},
                                           Realm{"AshdeepOutpost", EnumYardType::ASHDEEP_OUTPOST}),
                         [](const auto& info) { return std::string(info.param.name); });

BitmapDataPtr generated(const std::string& key) {
  const std::string bytes = test::readFile(fs::path(QF_CONTENT_DIR) / key);
  return decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

const BitmapData* bitmapOf(const RasterDataPtr& item) {
  if (!item) return nullptr;
  const auto* bmd = std::get_if<BitmapDataPtr>(&item->data());
  return bmd ? bmd->get() : nullptr;
}

bool samePixels(const BitmapData& a, const BitmapData& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
  return true;
}

void keepShot(const std::string& name) {
  GLOBAL::stage()->enterFrame();
  GLOBAL::stage()->invalidate();
  const Bytes png = encodePng(GLOBAL::stage()->render());
  fs::create_directories(QF_SHOTS_DIR);
  std::ofstream(fs::path(QF_SHOTS_DIR) / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// One building of each kind: the hall, harvesters, storage, towers, walls, traps, housing,
// the map room, the throwers, labs, cages and a flag. Each one's items in the scene hold the
// generated pictures of its own keys, the shadow on the multiply layer under its base.
TEST_F(YardArt, OneBuildingOfEachKindDrawsItsOwnTopBaseAndShadow) {
  open(EnumYardType::MAIN_YARD);
  const int kinds[] = {14, 1, 2, 3, 4, 6, 20, 21, 23, 25, 115, 118, 17, 18, 24, 117, 15, 11,
                       5, 51, 13, 22, 8, 26, 12, 113, 114, 116, 119, 9, 10, 16, 19, 133, 28};
  const int columns = 6;
  int id = 0;
  std::vector<BFOUNDATION*> shown;
  for (int type : kinds) {
    const double col = id % columns, row = id / columns;
    // A grid on screen: yard (X, Y) shows at (X - Y, (X + Y) / 2).
    const double sx = -300 + col * 115 + (int(row) % 2) * 50, sy = -230 + row * 78;
    Json r = {{"X", sy + sx / 2}, {"Y", sy - sx / 2}, {"id", ++id}, {"t", type}, {"l", 1 + id % 5}};
    BFOUNDATION& b = restore(r);
    show(b);
    shown.push_back(&b);
  }
  ASSERT_TRUE(drain());
  const std::set<std::string> missing = placeholders();
  EXPECT_TRUE(missing.empty()) << json::encode(Json(std::vector<std::string>(missing.begin(), missing.end())));
  keepShot("one-of-each-kind.png");

  const std::vector<RasterDataPtr>& scene = RasterData::rasterData();
  const auto inScene = [&](const RasterDataPtr& item) { return std::find(scene.begin(), scene.end(), item) != scene.end(); };
  for (BFOUNDATION* b : shown) {
    SCOPED_TRACE(b->_type);
    const auto picture = catalogue::yardPicture(*b->_buildingProps, b->_lvl.Get(), catalogue::PictureState::Normal, 0,
                                                catalogue::ArtData::builtIn());
    ASSERT_TRUE(picture);
    for (const catalogue::YardLayer& layer : picture->layers) {
      const std::uint32_t slot = layer.role == catalogue::LayerRole::Shadow ? BFOUNDATION::_RASTERDATA_SHADOW
                                 : layer.role == catalogue::LayerRole::Top  ? BFOUNDATION::_RASTERDATA_TOP
                                                                            : BFOUNDATION::_RASTERDATA_AMOUNT;
      if (slot == BFOUNDATION::_RASTERDATA_AMOUNT) continue;
      const RasterDataPtr& item = b->_rasterData[slot];
      ASSERT_TRUE(item && inScene(item)) << layer.key;
      const BitmapData* drawn = bitmapOf(item);
      const BitmapDataPtr own = generated(layer.key);
      ASSERT_TRUE(drawn && own) << layer.key;
      EXPECT_TRUE(samePixels(*drawn, *own)) << layer.key;
      EXPECT_EQ(*item->pt(), (Point{b->x + layer.box.x - MAP::kOffsetX, b->y + layer.box.y - MAP::kOffsetY})) << layer.key;
      if (layer.role == catalogue::LayerRole::Shadow) {
        EXPECT_TRUE(item->unsorted()) << layer.key;
      }
    }
    // The base the building stands on: where it was placed, showing, and governing the shadow.
    ASSERT_TRUE(b->_mcBase);
    EXPECT_EQ((Point{b->_mcBase->x(), b->_mcBase->y()}), (Point{b->x, b->y}));
    EXPECT_TRUE(b->_mcBase->visible());
  }
}

// The monster bunker's level shows no still top, only its animated strip: that strip is all the
// player sees of it, so each frame of the strip the yard draws holds the building, not a lone glow.
TEST_F(YardArt, ABunkerShownOnlyByItsStripDrawsItsBodyInEveryFrame) {
  open(EnumYardType::MAIN_YARD);
  Json r = {{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 22}, {"l", 1}};
  BFOUNDATION& b = restore(r);
  show(b);
  ASSERT_TRUE(drain());
  const auto look = catalogue::yardPicture(*b._buildingProps, 1, catalogue::PictureState::Normal, 0,
                                           catalogue::ArtData::builtIn());
  ASSERT_TRUE(look);
  const catalogue::YardLayer* strip = nullptr;
  for (const catalogue::YardLayer& layer : look->layers) {
    EXPECT_NE(layer.role, catalogue::LayerRole::Top) << "no still top: the strip is the building";
    if (layer.strip) strip = &layer;
  }
  ASSERT_TRUE(strip);
  const RasterDataPtr& item = b._rasterData[BFOUNDATION::_RASTERDATA_ANIM];
  const std::vector<RasterDataPtr>& scene = RasterData::rasterData();
  ASSERT_TRUE(item && std::find(scene.begin(), scene.end(), item) != scene.end()) << "the strip is drawn";
  const BitmapDataPtr sheet = generated(strip->key);
  ASSERT_TRUE(sheet);
  const int w = static_cast<int>(strip->box.width), h = static_cast<int>(strip->box.height);
  ASSERT_EQ(sheet->width(), w * strip->frames);
  for (int f = 0; f < strip->frames; ++f) {
    int opaque = 0;
    for (int y = 0; y < h; ++y)
      for (int x = f * w; x < (f + 1) * w; ++x)
        if ((sheet->getPixel32(x, y) >> 24) > 160) ++opaque;
    EXPECT_GT(opaque * 8, w * h) << "frame " << f << ": " << opaque << " opaque pixels of " << w * h;
  }
}


// Where a building's picture meets the ground, measured on drawn frames: the footprint's
// diamond on the stage against the pixels the building's layers change.
struct Contact {
  int type = 0, level = 0;
  double side = 0, depth = 0;  // width and height of the first footprint rectangle
  int bottom = 0;        // lowest drawn row of the body less the diamond's bottom corner (+ lower)
  double centre = 0;     // middle of the body's lowest rows less the diamond's middle
  int width = 0;         // drawn width of the body on the diamond's middle row
  int shadowBottom = 0;  // lowest darkened row of the shadow less the diamond's bottom corner
  bool drawn = false;
};

std::ostream& operator<<(std::ostream& os, const Contact& c) {
  return os << "type " << c.type << " level " << c.level << " footprint " << c.side << "x" << c.depth << ": bottom " << c.bottom
            << " centre " << c.centre << " width " << c.width << " of " << 2 * c.side << " shadow bottom "
            << c.shadowBottom;
}

bool changed(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return true;
  return false;
}

// The rows and columns where two frames differ.
struct Changed {
  std::vector<std::vector<int>> rows;  // x of each changed pixel, by row
  int lowest = -1;
};
Changed differences(const BitmapData& a, const BitmapData& b) {
  Changed c;
  c.rows.resize(static_cast<std::size_t>(a.height()));
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (changed(a.getPixel32(x, y), b.getPixel32(x, y))) {
        c.rows[static_cast<std::size_t>(y)].push_back(x);
        c.lowest = y;
      }
  return c;
}

class GroundContact : public YardArt, public ::testing::WithParamInterface<Realm> {
 protected:
  static BitmapData frame() {
    GLOBAL::stage()->enterFrame();
    GLOBAL::stage()->invalidate();
    return GLOBAL::stage()->render();
  }
  // The building of the type alone at the yard point, drawn, measured and taken away again.
  Contact measure(int type, int level, Point at, const BitmapData& ground) {
    Contact c;
    c.type = type;
    c.level = level;
    BFOUNDATION& b = restore({{"X", at.x}, {"Y", at.y}, {"id", 1}, {"t", type}, {"l", level}});
    show(b);
    EXPECT_TRUE(drain());
    b.updateRasterData();
    const Rect first = b._footprint.empty() ? Rect{} : b._footprint.front();
    c.side = first.width;
    c.depth = first.height;
    // The footprint's projected diamond: its bottom corner and middle on the stage.
    const auto& g = MAP::_GROUND();
    const Point corner = g->localToGlobal({b.x + first.width - first.height, b.y + (first.width + first.height) / 2});
    const Point top = g->localToGlobal({b.x, b.y});
    const double middleX = top.x + (first.width - first.height) / 2, middleY = top.y + (first.width + first.height) / 4;
    const BitmapData all = frame();
    // The bunker, whose pad the player found floating, kept for people to look at.
    if (type == 22 && level == 1 && BASE::yardType() == EnumYardType::MAIN_YARD) keepShot("bunker-on-its-footprint.png");
    for (const SpritePtr& s : {b.topContainer, b.animContainer, b.anim2Container, b.anim3Container})
      if (s) s->setVisible(false);
    b.updateRasterData();
    const BitmapData shadowOnly = frame();
    const Changed body = differences(all, shadowOnly), shadow = differences(shadowOnly, ground);
    if (body.lowest >= 0) {
      c.drawn = true;
      c.bottom = body.lowest - static_cast<int>(std::round(corner.y));
      int lo = INT32_MAX, hi = INT32_MIN;
      for (int y = std::max(0, body.lowest - 3); y <= body.lowest; ++y)
        for (int x : body.rows[static_cast<std::size_t>(y)]) lo = std::min(lo, x), hi = std::max(hi, x);
      c.centre = (lo + hi) / 2.0 - middleX;
      const int row = static_cast<int>(std::round(middleY));
      if (row >= 0 && row < all.height() && !body.rows[static_cast<std::size_t>(row)].empty())
        c.width = body.rows[static_cast<std::size_t>(row)].back() - body.rows[static_cast<std::size_t>(row)].front() + 1;
    }
    c.shadowBottom = shadow.lowest < 0 ? 0 : shadow.lowest - static_cast<int>(std::round(corner.y));
    b.GridCost(false);
    b.clear();
    BASE::release(b);
    BASE::freeRemovedBuildings();
    return c;
  }
};

// Every building type of the realm's table, at level one and at its top level: the lowest row
// of its body is the footprint's bottom corner, the body stands in the middle of the footprint
// and is as wide as the footprint there, and its shadow reaches no lower than that ground.
TEST_P(GroundContact, EveryBuildingStandsOnItsFootprint) {
  open(GetParam().yard);
  const auto& table = *GLOBAL::_buildingProps();
  const Point at{-60, -60};  // on the stage's middle
  const BitmapData ground = frame();
  int measured = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const catalogue::BuildingProps& rec = table[i];
    const int type = static_cast<int>(i) + 1;
    if (!rec.imageData || rec.imageData->sets.empty() || !createBuilding(type)) continue;
    // Pictures another type's footprint is drawn for: the sign shows the flags' pole, the
    // outposts' type 127 the trojan horse.
    if (type == 52 || (type == 127 && BASE::yardType() == EnumYardType::OUTPOST)) continue;
    for (int level : std::set<int>{1, topLevel(rec)}) {
      const Contact c = measure(type, level, at, ground);
      ++measured;
      ASSERT_TRUE(c.drawn) << c;
      const double across = c.side + c.depth;  // the diamond's width
      EXPECT_NEAR(c.bottom, 0, 3) << c;
      EXPECT_NEAR(c.centre, 0, 3) << c;
      // A picture drawn by a point of its record keeps its frame; its pad is narrower.
      if (type != 21) {
        EXPECT_NEAR(c.width, across, 6) << c;
      }
      EXPECT_LE(c.shadowBottom, 3) << c;
    }
  }
  EXPECT_GT(measured, 100);
}

INSTANTIATE_TEST_SUITE_P(Realms, GroundContact,
                         ::testing::Values(Realm{"Main", EnumYardType::MAIN_YARD},
                                           Realm{"Ashdeep", EnumYardType::ASHDEEP_YARD},
                                           Realm{"Outpost", EnumYardType::OUTPOST}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf
