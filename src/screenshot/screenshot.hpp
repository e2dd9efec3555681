#pragma once
// The screenshot tool's pictures: the capture of the yard scene (the map layer alone, no HUD
// or windows) into a fixed 700 by 460 picture, and that capture with the editor's
// adjustments: brightness, contrast and saturation, a tilt-shift blur, film grain and a
// border. The editor window (screenshot_ui) drives it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"

namespace qf {

class screenshot {
 public:
  screenshot() = delete;
  static constexpr int kWidth = 700, kHeight = 460;
  static constexpr int kStartX = -20, kStartY = -20;
  static constexpr int kBorders = 3;
  // The border pictures of border values 1 to 3, from the content server.
  static const std::array<std::string, kBorders>& borderKeys();

  // Captures at the start offset and queues a new editor window.
  static void Show();
  // A new capture with the map layer shifted by (x, y).
  static void Take(int x, int y);
  // Rebuilds the processed picture from the capture. Values outside their ranges are held
  // at the ends (brightness, contrast, saturation -100..100, tilt 0..100, grain 0..2,
  // border 0..3).
  static void Process(int brightness = 0, int contrast = 0, int saturation = 0, int tilt = 0, int grain = 0,
                      int border = 0);

  static const BitmapDataPtr& _rawImage() { return state().raw; }
  static const BitmapDataPtr& _processedImage() { return state().processed; }
  // The offset of the last capture.
  static Point _takenAt() { return state().taken; }
  // The row alpha (0..255) the tilt-shift keeps of the sharp picture at that tilt.
  static int tiltSharpness(int tilt, int row);
  // The tilt-shift's blurred copy of an opaque picture into another of its size: a 3 by 3
  // box, three passes. `across` is scratch kept between calls.
  static void blur(const BitmapData& source, BitmapData& target, std::vector<std::uint16_t>& across);

 private:
  struct State {
    BitmapDataPtr raw, processed;
    Point taken{kStartX, kStartY};
    // Kept between calls, since every drag move takes and processes a picture again.
    BitmapDataPtr spare;  // the blurred copy, then the next processed picture
    BitmapData grain;     // seeded, the same every time
    std::vector<std::uint16_t> across;
  };
  static State& state() { return GameContext::current().service<State>(); }
  static void paintHiddenScene(int x, int y);
  static void tiltShift(State& s, int tilt);
  static void addGrain(State& s, int grain);
};

}  // namespace qf
