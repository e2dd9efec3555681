// The seeded ground tile, its copies on the ground-effects bitmap and the yard edge.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display/sprite.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "rendering/MAPBG.hpp"
#include "yard/BASE.hpp"
#include "yard_view_fixture.hpp"

namespace qf {
namespace {

using GroundTest = test::ViewTest;

bool samePixels(const BitmapData& a, const BitmapData& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), sizeof(std::uint32_t) * a.width() * a.height()) == 0;
}

TEST_F(GroundTest, SameSeedSameGroundOtherSeedOtherPatches) {
  BASE::_baseSeed() = 4242;
  BitmapDataPtr a = MAPBG::MakeTile("sand");
  BitmapDataPtr b = MAPBG::MakeTile("sand");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->width(), 1000);
  EXPECT_EQ(a->height(), 500);
  EXPECT_TRUE(samePixels(*a, *b));
  BASE::_baseSeed() = 4243;
  BitmapDataPtr c = MAPBG::MakeTile("sand");
  EXPECT_FALSE(samePixels(*a, *c));
}

TEST_F(GroundTest, OneImageTextureIsThatImageRepeated) {
  BitmapDataPtr image = MAPBG::builtInImage("isocrater1");
  BitmapDataPtr tile = MAPBG::MakeTile("crater");
  for (Point p : {Point{0, 0}, Point{199, 99}, Point{437, 261}, Point{999, 499}})
    EXPECT_EQ(tile->getPixel32(int(p.x), int(p.y)), image->getPixel32(int(p.x) % 200, int(p.y) % 100));
}

TEST_F(GroundTest, LaterImagesShowThroughTheirMasks) {
  // Solid images make the patches easy to count: every image of "sand" shows somewhere.
  const std::uint32_t colours[] = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000};
  MAPBG::imageSource() = [&](const std::string& name) {
    return std::make_shared<BitmapData>(200, 100, true, colours[name.back() - '1']);
  };
  BitmapDataPtr tile = MAPBG::MakeTile("sand");
  int counts[5] = {};
  for (int y = 0; y < 500; y += 5)
    for (int x = 0; x < 1000; x += 5) {
      std::uint32_t p = tile->getPixel32(x, y);
      ++counts[std::min<std::uint32_t>((p >> 20) & 0xF, 4)];
    }
  EXPECT_GT(counts[1] + counts[2] + counts[3] + counts[4], 0);
  // Blends of neighbours fall between the image colours; the first image is the base.
  EXPECT_EQ(tile->getPixel32(0, 0) >> 24, 0xFFu);
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[3] + counts[4], 0);
}

TEST_F(GroundTest, UnknownTextureGivesATransparentTile) {
  BitmapDataPtr tile = MAPBG::MakeTile("marble");
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->getPixel32(500, 250), 0u);
  EXPECT_EQ(MAP::textureForKind(7), "grass");
  EXPECT_EQ(MAP::textureForKind(MAP::MAP_TYPE_LAVA), "lava");
}

class GroundSceneTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    GLOBAL::_layerMap() = std::make_shared<Sprite>();
  }
  static std::uint32_t at(double x, double y) { return MAP::effectsBMD()->getPixel32(int(x), int(y)); }
  // The yard's top corner on the ground-effects bitmap.
  static Point corner() {
    Point p = GRID::ToISO(-GLOBAL::_mapWidth() / 2.0, -GLOBAL::_mapHeight() / 2.0, 0);
    return {p.x + 1997, p.y + 997};
  }
};

TEST_F(GroundSceneTest, GroundRepeatsEveryTileAndShowsTheEdgeInBuildMode) {
  MAP::Build("rock");
  EXPECT_EQ(MAP::texture(), "rock");
  for (Point p : {Point{12, 7}, Point{640, 333}, Point{900, 40}}) {
    EXPECT_EQ(at(p.x, p.y), at(p.x + 1000, p.y));
    EXPECT_EQ(at(p.x, p.y), at(p.x + 2000, p.y + 1000));
    EXPECT_EQ(at(p.x, p.y), at(p.x + 3000, p.y + 1500)) << "the fourth copy is cut by the edge";
  }
  // The edge line runs along the yard's top-right side: lighter than the ground beside it.
  Point c = corner();
  Point mid{c.x + 250, c.y + 125};  // a quarter along the top-right side
  auto brightness = [](std::uint32_t p) {
    return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
  };
  EXPECT_GT(brightness(at(mid.x, mid.y)), brightness(at(mid.x, mid.y + 12)) + 100);
}

TEST_F(GroundSceneTest, NoEdgeOutsideBuildModeAndRedrawsFollowTheYardSize) {
  GLOBAL::setMode("attack");
  MAP::Build("crater");
  Point c = corner();
  std::uint32_t plain = at(c.x + 250, c.y + 125);
  BitmapDataPtr tile = MAPBG::MakeTile("crater");
  int tx = int(c.x + 250) % 1000, ty = int(c.y + 125) % 500;
  EXPECT_EQ(plain, tile->getPixel32(tx, ty) | 0xFF000000u);

  // At home after an enlargement: a decal is wiped and the edge follows the new size.
  GLOBAL::setMode("build");
  MAP::effectsBMD()->fillRect({100, 100, 5, 5}, 0xFFFF00FF);
  GLOBAL::_mapWidth() = 1200;
  MAP::swapBG(MAP::texture());
  EXPECT_NE(at(101, 101), 0xFFFF00FFu);
  Point wide = corner();
  EXPECT_NE(at(wide.x + 300, wide.y + 150),
            tile->getPixel32(int(wide.x + 300) % 1000, int(wide.y + 150) % 500));
  MAP::swapIntBG(MAP::MAP_TYPE_SAND);
  EXPECT_EQ(MAP::texture(), "sand");
}

}  // namespace
}  // namespace qf
