#pragma once
// The yard's ground tile: 1000 by 500 pixels composed from the texture images of one ground
// kind, each later image scattered over the first through a noise mask seeded by the yard.
#include <functional>
#include <string>
#include <vector>

#include "platform/display/bitmap_data.hpp"

namespace qf {

class MAPBG {
 public:
  MAPBG() = delete;
  static constexpr int kTileWidth = 1000, kTileHeight = 500;
  static constexpr int kImageWidth = 200, kImageHeight = 100;

  // The texture images of a texture name, in order; empty for a name outside the table.
  static const std::vector<std::string>& imageNames(const std::string& texture);
  // Where texture images come from (name -> picture; at least 200 by 100 is used). Unset:
  // the built-in ground art.
  using ImageSource = std::function<BitmapDataPtr(const std::string& name)>;
  static ImageSource& imageSource();
  // The built-in ground art: a 200 by 100 picture per image name, the same every run.
  static BitmapDataPtr builtInImage(const std::string& name);

  // A new transparent tile (nullptr only when not even the result could be made).
  static BitmapDataPtr MakeTile(const std::string& texture = "grass");
};

}  // namespace qf
