#pragma once
// The blocked areas of a board clip (every child after its first, the ground), which the
// board's picture draws as its own kind of ground, and how they travel to the drawing in the
// picture's layer text: "kind x y w h;..." in order.
#include <functional>
#include <string>
#include <vector>

namespace qf::art {

struct BoardArea {
  int kind = 0;
  double x = 0, y = 0, w = 0, h = 0;
  bool holds(double px, double py) const { return px > x && px < x + w && py > y && py < y + h; }
};

// Reads the clip from the clip file; `kindOf` gives each area's kind by its name. Throws
// std::runtime_error when the file is unreadable.
std::vector<BoardArea> boardAreas(const std::string& clipFile, const std::string& clip,
                                  const std::function<int(const std::string&)>& kindOf);
std::string encodeAreas(const std::vector<BoardArea>& areas);
std::vector<BoardArea> decodeAreas(const std::string& text);

}  // namespace qf::art
