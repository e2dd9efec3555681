#pragma once
// How readable a drawn text is: its contrast against what lies under it, measured from the
// rendered frame. The stage is drawn with the field and without it; the pixels that differ
// are its ink, and the most inked of them are compared with the same pixels drawn without it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/text_field.hpp"

namespace qf::test {

// The relative luminance of an opaque RGB colour (sRGB channels made linear).
inline double relativeLuminance(std::uint32_t rgb) {
  const auto linear = [](std::uint32_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
inline double contrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text's contrast on the screen, or none when it puts no ink on the frame.
inline std::optional<double> drawnContrast(Stage& stage, TextField& text) {
  const int w = static_cast<int>(stage.stageWidth()), h = static_cast<int>(stage.stageHeight());
  BitmapData with(w, h, false, 0), without(w, h, false, 0);
  stage.renderAll(with);
  const bool shown = text.visible();
  text.setVisible(false);
  stage.renderAll(without);
  text.setVisible(shown);

  const Rect box = text.getBounds(&stage);
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
  const int x1 = std::min(with.width(), static_cast<int>(std::ceil(box.x + box.width)));
  const int y1 = std::min(with.height(), static_cast<int>(std::ceil(box.y + box.height)));
  struct Ink {
    double difference;
    std::uint32_t on, under;
  };
  std::vector<Ink> ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t a = with.getPixel(x, y), b = without.getPixel(x, y);
      if (a == b) continue;
      double d = 0;
      for (int shift : {16, 8, 0}) d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
      ink.push_back({d, a, b});
    }
  if (ink.empty()) return std::nullopt;
  // The glyphs' cores, not their anti-aliased edges: the fifth of the ink that changed most.
  std::sort(ink.begin(), ink.end(), [](const Ink& l, const Ink& r) { return l.difference > r.difference; });
  const std::size_t core = std::max<std::size_t>(1, ink.size() / 5);
  double sum = 0;
  for (std::size_t i = 0; i < core; ++i) sum += contrastRatio(ink[i].on, ink[i].under);
  return sum / static_cast<double>(core);
}

}  // namespace qf::test
