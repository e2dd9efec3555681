// An alliance's medium picture as the generated art draws it, over its relation swatch.
#include "alliances/ALLIANCES.hpp"
#include "map_front_fixture.hpp"
#include "platform/display/bitmap_data.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/ImageCache.hpp"
#include "support/alliances.hpp"
#include "support/image_drain.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Builds an alliance record, lets it fill a swatch and an image holder, and checks the display
// tree before the drawn pixels. The fixture points the image cache at the test server's assets and
// hands it the game's timers, which the test later drives to bring the picture in.
class AlliancePictureTest : public maptest::MapFrontTest {
 protected:
  void SetUp() override {
    MapFrontTest::SetUp();
    ImageCache::prependImagePath() = server.baseUrl() + "assets/";
    ImageCache::useTimers(GLOBAL::timers());
  }
};

TEST_F(AlliancePictureTest, TheMediumPictureSitsInsideItsSwatchOfTheRelationsColour) {
  // The player's alliance is joined first because a record takes its relation when it is built;
  // here alliance 3 gets 1.
  test::joinAlliance(7, Json{{"3", 1}});
  AllyInfo pals(Json{{"alliance_id", 3}, {"name", "Pals"}, {"image", 3}, {"relationships", Json::object()}});
  ASSERT_EQ(pals.relationship, 1);
  auto holder = std::make_shared<Sprite>();
  auto swatch = std::make_shared<Sprite>();
  auto image = std::make_shared<Sprite>();
  swatch->addChild(std::make_shared<Shape>());  // a swatch from before is replaced
  holder->addChild(swatch);
  holder->addChild(image);
  image->addChild(std::make_shared<Sprite>());  // the picture goes beneath what is there
  pals.AlliancePic("medium", image, swatch, true);
  test::drainImageCache(*clock, GLOBAL::timers());
  ASSERT_EQ(swatch->numChildren(), 1);
  ASSERT_EQ(image->numChildren(), 2);
  ASSERT_TRUE(std::dynamic_pointer_cast<Bitmap>(image->getChildAt(0)));

  // The canvas starts transparent and is ten pixels larger than the swatch, so (49, 49) is the
  // swatch's last pixel and (50, 50) must keep zero alpha.
  BitmapData shot(60, 60, true, 0);
  shot.draw(*holder);
  EXPECT_EQ(shot.getPixel32(0, 0), 0xFF13DD05u) << "the border of the friendly swatch";
  EXPECT_EQ(shot.getPixel32(49, 49), 0xFF13DD05u);
  EXPECT_EQ(shot.getPixel32(50, 50) >> 24, 0u) << "the swatch is 50 pixels square";
  const std::uint32_t centre = shot.getPixel32(25, 20);
  EXPECT_NE(centre & 0xFFFFFF, 0x13DD05u) << "the emblem covers the middle";
  EXPECT_EQ(centre >> 24, 0xFFu);
}

}  // namespace
}  // namespace qf
