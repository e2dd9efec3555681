#pragma once
// Geometry of the building pictures, per picture key: size (frame size for strips), the
// top-left anchor relative to the building's screen position, and the frame count. Read by
// the client's drawing and by the devserver's placeholder art.
#include <map>
#include <string>
#include <string_view>

#include "catalogue/building_props.hpp"

namespace qf::catalogue {

struct ArtEntry {
  double width = 0, height = 0;
  Point anchor;
  int frames = 1;
};

class ArtData {
 public:
  ArtData() = default;
  // {"pictures": {key: {"size": [w, h], "anchor": [x, y], "frames": n}}}; throws LoadError.
  explicit ArtData(std::string_view jsonText);
  // The table compiled into the program (assets/art/art_data.json).
  static const ArtData& builtIn();

  const ArtEntry* find(std::string_view key) const;
  const std::map<std::string, ArtEntry, std::less<>>& entries() const { return entries_; }

 private:
  std::map<std::string, ArtEntry, std::less<>> entries_;
};

}  // namespace qf::catalogue
