#pragma once
// A line of text as a picture: set in the display font, white with a black glow, in a
// transparent bitmap 5 pixels larger than the laid-out text. Every call makes a new bitmap
// that belongs to the caller.
#include <optional>
#include <string>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/fx/filters.hpp"

namespace qf {

class ImageText {
 public:
  ImageText() = delete;
  static constexpr const char* kFont = "Rozarozev";

  // text is read as HTML; filters none means the default glow.
  static BitmapDataPtr Get(const std::string& text, int size = 13, int letterSpacing = 0,
                           const std::optional<std::vector<fx::BitmapFilter>>& filters = std::nullopt);
  static fx::GlowFilter defaultGlow();
};

}  // namespace qf
