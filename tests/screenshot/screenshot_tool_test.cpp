// The screenshot tool over a devserver yard: opened by the hidden key sequence through the
// popup queue, its processing of the capture, the step buttons and presets, and reframing by
// dragging the preview.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include "platform/text/text_field.hpp"
#include "screenshot/screenshot_fixture.hpp"

namespace qf::test {
namespace {

constexpr int W = screenshot::kWidth, H = screenshot::kHeight;

// Three passes of a 3-pixel box each way, written out as the one 7 by 7 kernel they make,
// edge pixels repeated.
BitmapData boxBlurredThrice(const BitmapData& in) {
  // One pass of a 3-pixel box has weights 1 1 1. Three passes convolve to 1 3 6 7 6 3 1, which
  // sums to 27, so the two-way kernel sums to 27 x 27 = 729.
  const int taps[7] = {1, 3, 6, 7, 6, 3, 1};
  BitmapData out(in.width(), in.height(), false, 0xFF000000u);
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      int sum[3] = {0, 0, 0};
      for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i) {
          // Clamping repeats the edge pixel instead of shrinking the kernel, so the divisor stays
          // 729 at the borders. At x = 0 the taps for i = 0 to 3 all read column 0, and together
          // they weigh 17 of 27.
          const std::uint32_t p = in.getPixel(std::clamp(x + i - 3, 0, in.width() - 1), std::clamp(y + j - 3, 0, in.height() - 1));
          // Channel c is red, green, blue for 0, 1, 2, at shifts 16, 8 and 0.
          for (int c = 0; c < 3; ++c) sum[c] += taps[i] * taps[j] * int(p >> (16 - 8 * c) & 0xFF);
        }
      std::uint32_t rgb = 0;
      // Adding 364, half of 729 rounded down, rounds to nearest. A flat channel of 200 sums to
      // 145800 and comes back as 200. Rounding happens once here, not after each pass, so the
      // comparison with the tool is exact only if it rounds the same way.
      for (int c = 0; c < 3; ++c) rgb |= std::uint32_t((sum[c] + 364) / 729) << (16 - 8 * c);
      out.setPixel(x, y, rgb);
    }
  return out;
}

// Alpha is ignored, and black and white count as grey too.
bool grey(std::uint32_t p) { return (p >> 16 & 0xFF) == (p >> 8 & 0xFF) && (p >> 8 & 0xFF) == (p & 0xFF); }

TEST_F(ScreenshotTest, TheKeySequenceOpensTheToolOverTheYard) {
  ASSERT_NO_FATAL_FAILURE(openYard());
  const auto tool = pressSequence();
  ASSERT_TRUE(tool) << "the tool is the queued window on screen";
  EXPECT_EQ(tool->parent(), GLOBAL::_layerTop().get());
  ASSERT_TRUE(screenshot::_rawImage());
  EXPECT_EQ(screenshot::_rawImage()->width(), W);
  EXPECT_EQ(screenshot::_rawImage()->height(), H);
  EXPECT_FALSE(screenshot::_rawImage()->transparent());
  EXPECT_GT(shownShare(*screenshot::_rawImage()), 0.5) << "the capture shows the yard, not black";
  EXPECT_GT(shownShare(*screenshot::_processedImage()), 0.5) << "and so does the preview";
  // Compares the pointers: the preview shows the processed image itself, not a copy with equal
  // pixels.
  EXPECT_EQ(tool->preview()->bitmapData(), screenshot::_processedImage());
  EXPECT_EQ(tool->preview()->width(), screenshot_ui::kPreviewWidth);
  EXPECT_EQ(tool->preview()->height(), screenshot_ui::kPreviewHeight);
  // The fields show 100 plus the value, so the starting value 0 reads 100%.
  for (const char* t : {"tBrightness", "tContrast", "tSaturation"}) EXPECT_EQ(tool->text(t)->text(), "100%") << t;
  EXPECT_EQ(tool->text("tTilt")->text(), "OFF");
  EXPECT_EQ(tool->text("tGrain")->text(), "OFF");
  EXPECT_EQ(tool->button("bBrightnessDown")->label(), "-");
  EXPECT_EQ(tool->button("bGrainUp")->label(), "+");
  EXPECT_FALSE(tool->button("bSave1")->Enabled());
  EXPECT_FALSE(tool->button("bSave2")->Enabled());
  EXPECT_TRUE(tool->button("bSave3")->Enabled());
  EXPECT_EQ(tool->button("bPreset2")->label(), "B&W");

  // Closing it is closing a queued window; a new one starts afresh.
  POPUPS::Next();
  EXPECT_FALSE(tool->parent());
  screenshot::Show();
  // The new window comes through the queue, so it may not be up right after Show().
  runUntil([] { return std::dynamic_pointer_cast<screenshot_ui>(POPUPS::currentWindow()) != nullptr; });
  const auto again = std::dynamic_pointer_cast<screenshot_ui>(POPUPS::currentWindow());
  ASSERT_TRUE(again);
  // The old window is still held by `tool`, so its address can't have been reused and the
  // comparison really tells two windows apart.
  EXPECT_NE(again, tool);
  EXPECT_EQ(again->offsetPoint.x, -20);
  EXPECT_EQ(again->tilt, 0);
}

TEST_F(ScreenshotTest, ProcessingKeepsTheCaptureAtZeroAndGivesTheSameBytesEveryTime) {
  ASSERT_NO_FATAL_FAILURE(openYard());
  screenshot::Take(-20, -20);
  // A reference to the shared capture, so no new capture may be taken while the checks below still
  // read it.
  const BitmapData& raw = *screenshot::_rawImage();
  ASSERT_GT(shownShare(raw), 0.5);

  screenshot::Process();
  EXPECT_EQ(pixels(*screenshot::_processedImage()), pixels(raw)) << "all six at 0";

  // The third argument is the saturation; further down the fourth is the tilt and the fifth the
  // grain.
  screenshot::Process(0, 0, -100);
  int coloured = 0;
  for (std::uint32_t p : pixels(*screenshot::_processedImage())) coloured += !grey(p);
  EXPECT_EQ(coloured, 0) << "saturation -100 is grey";

  screenshot::Process(0, 0, 0, 0, 2);
  // Copied out, because the next Process() call changes what the processed image holds.
  const auto grained = pixels(*screenshot::_processedImage());
  EXPECT_NE(grained, pixels(raw));
  screenshot::Process(0, 0, 0, 0, 2);
  EXPECT_EQ(pixels(*screenshot::_processedImage()), grained) << "the grain is seeded";
  screenshot::Process(0, 0, 0, 0, 1);
  EXPECT_NE(pixels(*screenshot::_processedImage()), grained) << "low grain is lighter than high";

  // Tilt 100: the box is the middle 30 percent; its middle third (the middle tenth of the
  // height) stays sharp, everything outside the box is the blurred copy.
  const BitmapData blurred = boxBlurredThrice(raw);
  // With a height of 460 the box covers rows 161 to 298 and its sharp third rows 207 to 252. The
  // rows between sharp and blurred are a fade, so the loop checks neither equality there.
  screenshot::Process(0, 0, 0, 100);
  const BitmapData& tilted = *screenshot::_processedImage();
  for (int y = 0; y < H; ++y) {
    SCOPED_TRACE(y);
    if (y >= H * 45 / 100 && y < H * 55 / 100) {
      EXPECT_EQ(row(tilted, y), row(raw, y));
    }
    if (y < H * 35 / 100 || y >= H * 65 / 100) {
      EXPECT_EQ(row(tilted, y), row(blurred, y));
    }
  }
  // Row 184 lies in the fade between 161 and 207, so it must match neither the capture nor the
  // full blur.
  EXPECT_NE(row(tilted, H * 40 / 100), row(raw, H * 40 / 100)) << "the fade above the sharp band";
  EXPECT_NE(row(tilted, H * 40 / 100), row(blurred, H * 40 / 100));
}

TEST_F(ScreenshotTest, StepButtonsStopAtTheirLimits) {
  ASSERT_NO_FATAL_FAILURE(openYard());
  const auto tool = openTool();
  ASSERT_TRUE(tool);
  // The rows run in order on one open tool, so each value starts where the row before left it.
  // Brightness goes 0, 10, then stops at 100 although 12 clicks would reach 130; 25 clicks down
  // need only 20 to reach -100. Tilt runs from 0 to 100 and grain from 0 to 2. Reordering rows
  // changes what they expect.
  const struct {
    const char* button;
    int clicks;
    int screenshot_ui::*value;
    int expected;
    const char* field;
    const char* shown;
  } cases[] = {
      {"bBrightnessUp", 1, &screenshot_ui::brightness, 10, "tBrightness", "110%"},
      {"bBrightnessUp", 12, &screenshot_ui::brightness, 100, "tBrightness", "200%"},
      {"bBrightnessDown", 25, &screenshot_ui::brightness, -100, "tBrightness", "0%"},
      {"bContrastUp", 12, &screenshot_ui::contrast, 100, "tContrast", "200%"},
      {"bContrastDown", 25, &screenshot_ui::contrast, -100, "tContrast", "0%"},
      {"bSaturationDown", 12, &screenshot_ui::saturation, -100, "tSaturation", "0%"},
      {"bTiltUp", 3, &screenshot_ui::tilt, 30, "tTilt", "ON 30%"},
      {"bTiltUp", 12, &screenshot_ui::tilt, 100, "tTilt", "ON 100%"},
      {"bTiltDown", 12, &screenshot_ui::tilt, 0, "tTilt", "OFF"},
      {"bGrainUp", 1, &screenshot_ui::grain, 1, "tGrain", "LOW"},
      {"bGrainUp", 3, &screenshot_ui::grain, 2, "tGrain", "HIGH"},
      {"bGrainDown", 3, &screenshot_ui::grain, 0, "tGrain", "OFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.clicks));
    clickButton(tool, c.button, c.clicks);
    // A shared_ptr has no ->* operator, so the member pointer is applied to the raw pointer.
    EXPECT_EQ(tool.get()->*c.value, c.expected);
    EXPECT_EQ(tool->text(c.field)->text(), c.shown);
  }
}

TEST_F(ScreenshotTest, PresetsSetAllSixValuesAndTheirBorder) {
  ASSERT_NO_FATAL_FAILURE(openYard());
  const auto tool = openTool();
  ASSERT_TRUE(tool);
  // Copied before any preset, to prove at the end that the presets changed the processed image
  // only.
  const auto raw = pixels(*screenshot::_rawImage());
  auto values = [&] {
    return std::vector<int>{tool->brightness, tool->contrast, tool->saturation, tool->tilt, tool->grain, tool->border};
  };
  // Where the border covers the picture it is the border's own colour.
  auto showsBorder = [&](int n) {
    // Borders are numbered from 1 while the key list starts at 0; the border value 0 means none.
    const auto picture = ImageCache::cached(screenshot::borderKeys()[static_cast<std::size_t>(n - 1)]);
    if (!picture) return false;
    // Three checks together: the corner pixel is the border's, the border is opaque there, so the
    // match isn't a blend, and it is clear in the centre, so the photo stays visible.
    return screenshot::_processedImage()->getPixel32(3, 3) == picture->getPixel32(3, 3) &&
           (picture->getPixel32(3, 3) >> 24) == 0xFF && (picture->getPixel32(W / 2, H / 2) >> 24) == 0;
  };

  clickButton(tool, "bPreset2");
  EXPECT_EQ(values(), (std::vector<int>{10, 10, -100, 0, 0, 1}));
  EXPECT_TRUE(showsBorder(1));
  // Wherever the border picture is clear, the photo shows through grey.
  const auto frame1 = ImageCache::cached(screenshot::borderKeys()[0]);
  ASSERT_TRUE(frame1);
  int sampled = 0;
  for (int y = 0; y < H; y += 5)
    for (int x = 0; x < W; x += 5) {
      // Any alpha at all skips the pixel, since a half-clear border pixel would tint the photo.
      if (frame1->getPixel32(x, y) >> 24) continue;
      ++sampled;
      ASSERT_TRUE(grey(screenshot::_processedImage()->getPixel32(x, y))) << x << "," << y;
    }
  // Guards against a loop that skipped nearly everything: at 700 by 460 the grid has 12880 points,
  // and more than 6440 of them must be clear.
  EXPECT_GT(sampled, W * H / 25 / 2);

  clickButton(tool, "bPreset4");
  // Contrast and brightness are back at 0 after preset 2 had set them to 10, so a preset replaces
  // the values and doesn't add to them.
  EXPECT_EQ(values(), (std::vector<int>{0, 0, 10, 60, 0, 2}));
  EXPECT_EQ(tool->text("tTilt")->text(), "ON 60%");
  EXPECT_TRUE(showsBorder(2));

  clickButton(tool, "bPreset6");
  keepShot("screenshot-tool-old-preset.png");
  EXPECT_EQ(values(), (std::vector<int>{10, 40, -30, 10, 1, 3}));
  EXPECT_EQ(tool->text("tGrain")->text(), "LOW");
  EXPECT_TRUE(showsBorder(3));

  clickButton(tool, "bPreset1");
  EXPECT_EQ(values(), (std::vector<int>(6, 0)));
  EXPECT_EQ(pixels(*screenshot::_processedImage()), raw) << "Normal clears everything";
}

TEST_F(ScreenshotTest, DraggingThePreviewReframesOncePerFrameAndKeepsTheOffset) {
  ASSERT_NO_FATAL_FAILURE(openYard());
  const auto tool = openTool();
  ASSERT_TRUE(tool);
  const auto before = pixels(*screenshot::_rawImage());
  // Bounds in stage coordinates, because the injected mouse events take stage positions.
  const Rect box = tool->mcImage()->getBounds(stage.get());
  const double x = box.x + box.width / 2, y = box.y + box.height / 2;

  stage->injectMouseDown(x, y);
  EXPECT_TRUE(tool->dragging());
  // Two moves before one frame: only the last position counts, so the capture goes to -20 + 30 =
  // 10, not to -10 on the way or to 20 by adding both.
  stage->injectMouseMove(x + 10, y);
  stage->injectMouseMove(x + 30, y);
  EXPECT_EQ(screenshot::_takenAt().x, -20) << "moves wait for the frame";
  drawnFrame();
  EXPECT_EQ(screenshot::_takenAt().x, 10);
  EXPECT_EQ(screenshot::_takenAt().y, -20);
  EXPECT_NE(pixels(*screenshot::_rawImage()), before);
  EXPECT_EQ(tool->offsetPoint.x, -20) << "the offset moves for good on release";

  stage->injectMouseUp(x + 30, y);
  EXPECT_FALSE(tool->dragging());
  EXPECT_EQ(tool->offsetPoint.x, 10);
  EXPECT_EQ(tool->offsetPoint.y, -20);
  // If the preview still followed the mouse, this move would put the capture at 60.
  stage->injectMouseMove(x + 80, y);
  drawnFrame();
  EXPECT_EQ(screenshot::_takenAt().x, 10) << "no longer following";

  // A refresh outside a drag keeps the capture.
  const auto reframed = pixels(*screenshot::_rawImage());
  // A step button processes the picture again, which must not take a new capture.
  clickButton(tool, "bTiltUp");
  EXPECT_EQ(pixels(*screenshot::_rawImage()), reframed);
  EXPECT_EQ(screenshot::_takenAt().x, 10);
}

TEST_F(ScreenshotTest, ACaptureAwayFromTheViewShowsTheYardPaintedForIt) {
  ASSERT_NO_FATAL_FAILURE(openYard());
  // Wholly below what the screen shows: the renderer has not painted there for the view.
  screenshot::Take(-20, -720);
  // A copy, since the second Take() below writes a new capture.
  const auto first = pixels(*screenshot::_rawImage());
  EXPECT_GT(shownShare(*screenshot::_rawImage()), 0.3);
  // The same capture once the whole canvas is painted.
  Renderer& renderer = MAP::instance()->renderer();
  // Paints the whole canvas by hand. If the first capture had missed parts that were not painted
  // yet, the second one would differ from it.
  renderer.render(renderer.canvas()->rect());
  screenshot::Take(-20, -720);
  EXPECT_EQ(pixels(*screenshot::_rawImage()), first);
}

}  // namespace
}  // namespace qf::test
