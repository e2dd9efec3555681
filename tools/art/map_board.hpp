#pragma once
// The neighbour boards: the surface map's (ui/map.v1.jpg, 1760 by 1760 of meadow with a few dirt
// tracks) and the realm map's (ui/ashdeep_maproom1.jpg, 1600 by 1200 of cave floor), and
// in every area that the board's clip (assets/clips/maproom1_board.json, map_mc; and
// assets/clips/ashdeep_map.json, map_bg_ashdeep) marks as no ground for a base a pond or lava
// pool, a heap of rocks or a wood or crystal grove, chosen by the area's name.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

// Reads the blocked areas of the board clips below `assetsDir`; throws std::runtime_error when
// the clip file is unreadable or holds no board.
std::vector<Picture> mapBoardPictures(const std::string& assetsDir);
void drawMapBoard(const Painter& p, const Picture& picture);

}  // namespace qf::art
