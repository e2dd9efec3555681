#pragma once
// The world map's cell pictures: every picture the cell clip (assets/clips/maproom.json) names,
// drawn by its key: the hexagonal tiles by height band with their relief skirt, the water
// surface, the range glow frames, the owners' markers (tribes; main yards and outposts
// whole, protected, destroyed and damaged) and the small marks.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

// Reads the picture keys of the cell clip below `assetsDir`; throws std::runtime_error when
// the clip file is unreadable.
std::vector<Picture> mapCellPictures(const std::string& assetsDir);
void drawMapCell(const Painter& p, const Picture& picture);

}  // namespace qf::art
