#pragma once
// The neighbour map's board (ui/map.v1.jpg): 1760 by 1760 of meadow with a few dirt tracks, and
// in every area that the board's clip (assets/clips/maproom1_board.json, map_mc) marks as no
// ground for a yard a pond, a heap of rocks or a wood, chosen by the area's name.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

// Reads the blocked areas of the board clip below `assetsDir`; throws std::runtime_error when
// the clip file is unreadable or holds no board.
std::vector<Picture> mapBoardPictures(const std::string& assetsDir);
void drawMapBoard(const Painter& p, const Picture& picture);

}  // namespace qf::art
