// The yard against the generated art: fully built yards of every realm ask the content server
// for no picture it lacks, and a yard with one building of each kind draws each building's
// own pictures, kept as a screenshot in the build tree for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

}  // namespace
}  // namespace qf
