#pragma once
// One sprite sheet of the sprite table: its picture (once loaded) and the grid of equal
// frames it is cut into. A frame goes on its target so that the frame's anchor lands on
// (FUBAR_X, FUBAR_Y).
#include <string>
#include <utility>

#include "platform/display/geometry.hpp"
#include "rendering/ImageCache.hpp"

namespace qf {

class SpriteData {
 public:
  static constexpr int FUBAR_X = 26;
  static constexpr int FUBAR_Y = 36;

  SpriteData(std::string key, double width, double height, double anchorX, double anchorY)
      : key(std::move(key)),
        rect{0, 0, width, height},
        offset{FUBAR_X - anchorX, FUBAR_Y - anchorY},
        middle{anchorX, anchorY} {}

  std::string key;
  Picture image;
  // SetupSprite asked for the sheet and its answer has not come (onAssetLoaded).
  bool asked = false;
  // The frame; its left and top edge are set by every copy.
  Rect rect;
  Point offset;
  Point middle;

  double width() const { return rect.width; }
  double height() const { return rect.height; }
  const Picture& sprite() const { return image; }
};

}  // namespace qf
