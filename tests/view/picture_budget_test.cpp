/*
 * Serves a hundred generated PNGs from a temporary folder, loads them through ImageCache under a
 * byte budget and pans a stage over the grid they form. For each view it compares the centre pixel
 * of the pictures in view with the colour computed from their index, and checks that the resident
 * bytes stay within the budget. Pictures that return to view must be decoded again from bytes the
 * cache kept, so picture 0 is still requested just once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "image_server_fixture.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "rendering/ImageCache.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

// A yard's hundred pictures, ten by ten, each a flat colour of its own and 1 MiB decoded,
// against a budget of twelve of them: the screen shows at most nine at once.
constexpr int kSide = 512;
constexpr int kPerRow = 10;
constexpr int kCount = kPerRow * kPerRow;
constexpr std::size_t kBudget = std::size_t{12} << 20;

// The multiplier is odd, so the low 24 bits differ for each index and no two pictures share a
// colour. A wrong picture in a cell therefore shows up as a wrong pixel.
std::uint32_t colourOf(int i) { return 0xFF000000u | ((static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFFu); }
std::string keyOf(int i) { return "budget/p" + std::to_string(i) + ".png"; }

test::DevServer::Options servingFrom(const test::TempDir& content) {
  std::filesystem::create_directories(content.path() / "budget");
  for (int i = 0; i < kCount; ++i) {
    const Bytes png = encodePng(BitmapData(kSide, kSide, false, colourOf(i)));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the server starts.
    std::ofstream(content.path() / keyOf(i), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  return {.extraArgs = {"--content", content.path().string()}};
}

struct PictureBudget : ::testing::Test {
  test::TempDir content;
  // Must stay below content: members are built in order, and this initializer writes the pictures
  // into that folder. Destruction runs the other way, so the server goes first.
  test::ImageServer images{servingFrom(content)};
  void SetUp() override {
    GameContext::reset();
    images.attach();
    ImageCache::setPictureBudget(kBudget);
  }
  void TearDown() override { GameContext::reset(); }
};

TEST_F(PictureBudget, AYardOfLargePicturesStaysWithinTheBudgetWhileTheScreenDrawsThem) {
  auto stage = std::make_shared<Stage>(900, 600);
  auto grid = std::make_shared<Sprite>();
  stage->addChild(grid);
  std::vector<std::shared_ptr<Bitmap>> shown(kCount);
  for (int i = 0; i < kCount; ++i) {
    ImageCache::GetImageWithCallBack(keyOf(i), ImageCache::Plain([&, i](const std::string&, const Picture& p) {
      shown[i] = std::make_shared<Bitmap>(p);
      shown[i]->setPosition((i % kPerRow) * kSide, (i / kPerRow) * kSide);
      grid->addChild(shown[i]);
    }));
  }
  ASSERT_TRUE(images.drain());
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(shown[i]) << keyOf(i);
  EXPECT_LE(ImageCache::residentPictureBytes(), kBudget) << "of " << kCount << " MiB decoded";

  // Across the yard and back: every frame draws each picture in view in its own colour, and
  // the pixels held never pass the budget.
  std::vector<std::pair<int, int>> views;
  // Out along the diagonal to (4480, 4000), then back along the top row, whose early pictures have
  // been out of view for many frames.
  for (int step = 0; step <= 16; ++step) views.push_back({step * 280, step * 250});
  for (int step = 16; step >= 0; --step) views.push_back({step * 280, 0});
  // Taken after loading, so remakes made while the pictures arrived do not count.
  const std::uint64_t remakesBefore = ImageCache::pictureRemakes();
  for (const auto& [vx, vy] : views) {
    grid->setPosition(-vx, -vy);
    const BitmapData& frame = stage->render();
    EXPECT_LE(ImageCache::residentPictureBytes(), kBudget) << "view " << vx << "," << vy;
    for (int i = 0; i < kCount; ++i) {
      // Cell centre in frame coordinates. Picture 23 is column 3, row 2; in view (1120, 1000) its
      // centre is 1792 - 1120 = 672 across and 1280 - 1000 = 280 down.
      const int cx = (i % kPerRow) * kSide + kSide / 2 - vx, cy = (i / kPerRow) * kSide + kSide / 2 - vy;
      if (cx < 0 || cy < 0 || cx >= frame.width() || cy >= frame.height()) continue;
      EXPECT_EQ(frame.getPixel32(cx, cy), colourOf(i)) << keyOf(i) << " in view " << vx << "," << vy;
    }
  }
  EXPECT_GT(ImageCache::pictureRemakes(), remakesBefore) << "pictures that came back were decoded again";
  for (int i = 0; i < kCount; ++i)
    EXPECT_EQ(shown[i]->bitmapData(), ImageCache::cached(keyOf(i))) << "the one shared picture, kept";
  EXPECT_EQ(images.requestsFor(keyOf(0)), 1) << "decoded again from its kept bytes, not fetched";
}

}  // namespace
}  // namespace qf
