#pragma once
// The descent window's pictures: the descent itself (ui/descent_maproom2.jpg), 700 by 1842, a
// cavern falling away from a grey rim at the top into red-lit depths, with a trail winding
// down through the thirteen yard places and the blocked ground of the descent's clip
// (assets/clips/descent.json, map_descent_bg) drawn as lava and rock; and the descent yards'
// looks (descent/base1.png to base7.png, each also "_dark", "_destroyed" and
// "_dark_destroyed"), a camp that grows from a few huts to a walled hold, darkened below the
// player's depth, in ruins once destroyed.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

// Throws std::runtime_error when the clip file is unreadable or holds no descent.
std::vector<Picture> descentPictures(const std::string& assetsDir);
void drawDescentPicture(const Painter& p, const Picture& picture);

}  // namespace qf::art
