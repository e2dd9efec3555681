// The sample window drawn through the real renderer: frame, title, body, picture slot, bar,
// two buttons and a bubble with a drop shadow. Set QF_CLIPS_SAMPLE_PNG to keep a copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/clips/clip_library.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/stage.hpp"
#include "support/support.hpp"

namespace qf::clips {
namespace {

int luminance(std::uint32_t argb) {
  return (((argb >> 16) & 0xFF) * 3 + ((argb >> 8) & 0xFF) * 6 + (argb & 0xFF)) / 10;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SampleWindow, RendersItsPartsWhereTheLayoutPutsThem) {
  auto stage = std::make_shared<Stage>();
  auto window = ClipLibrary::shared().build("sample_window");
  stage->addChild(window);
  auto over = window->child<ButtonClip>("bAction2");
  stage->injectMouseMove(over->x() + 50, over->y() + 15);  // show one button's pointer-over look
  const BitmapData& frame = renderStage(*stage);
  ASSERT_EQ(frame.width(), 760);
  ASSERT_EQ(frame.height(), 670);

  const std::uint32_t back = frame.getPixel32(20, 20);
  // The frame's rim is dark walnut, its body light parchment.
  EXPECT_LT(luminance(frame.getPixel32(133, 300)), 110);
  EXPECT_GT(luminance(frame.getPixel32(380, 215)), 200);
  // The title draws dark ink inside its box.
  int ink = 0;
  for (int y = 172; y < 202; ++y)
    for (int x = 150; x < 610; ++x) ink += luminance(frame.getPixel32(x, y)) < 120;
  EXPECT_GT(ink, 150);
  // Button faces: amber, lighter under the pointer.
  auto a = window->child<ButtonClip>("bAction");
  std::uint32_t up = frame.getPixel32(static_cast<int>(a->x()) + 8, static_cast<int>(a->y()) + 22);
  std::uint32_t hover = frame.getPixel32(static_cast<int>(over->x()) + 8, static_cast<int>(over->y()) + 22);
  EXPECT_GT((up >> 16) & 0xFF, (up & 0xFF) + 60);  // red well above blue
  EXPECT_GT(luminance(hover), luminance(up));
  // The bubble's drop shadow darkens the background below and right of it.
  auto bubble = window->child<LibraryClip>("mcBubble");
  int sx = static_cast<int>(bubble->x()) + 150, sy = static_cast<int>(bubble->y()) + 49;
  EXPECT_LT(luminance(frame.getPixel32(sx, sy)), luminance(back) - 10);
  EXPECT_GT(
      luminance(frame.getPixel32(static_cast<int>(bubble->x()) + 100, static_cast<int>(bubble->y()) + 6)),
      230);

  qf::test::TempDir dir;
  Bytes png = encodePng(frame);
  ASSERT_FALSE(png.empty());
  writeFile((dir.path() / "sample.png").string(), png);
  auto back_in = decodePng(png);
  ASSERT_NE(back_in, nullptr);
  EXPECT_EQ(back_in->getPixel32(380, 215), frame.getPixel32(380, 215));
  if (const char* keep = std::getenv("QF_CLIPS_SAMPLE_PNG")) writeFile(keep, png);
}

// Every art draws on the stage and paints something (arts that reach left of or above their
// origin, such as those registered at their centre, are placed in the middle).
// QF_CLIPS_SAMPLE_DIR keeps one picture per art.
TEST(SampleWindow, EveryArtDrawsSomething) {
  const char* keep = std::getenv("QF_CLIPS_SAMPLE_DIR");
  for (const std::string& art : ClipLibrary::shared().artNames()) {
    SCOPED_TRACE(art);
    auto stage = std::make_shared<Stage>();
    stage->setColor(0x2B3A4A);
    auto clip = ClipLibrary::shared().build(art);
    Rect r = clip->getBounds(clip.get());
    if (r.x < 0 || r.y < 0) clip->setPosition(380, 335);
    stage->addChild(clip);
    const BitmapData& frame = renderStage(*stage);
    int changed = 0;
    for (int y = 0; y < frame.height(); y += 2)
      for (int x = 0; x < frame.width(); x += 2) changed += (frame.getPixel32(x, y) & 0xFFFFFF) != 0x2B3A4A;
    EXPECT_GT(changed, 50);
    if (keep) writeFile(std::string(keep) + "/" + art + ".png", encodePng(frame));
  }
}

}  // namespace
}  // namespace qf::clips
