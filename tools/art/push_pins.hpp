#pragma once
// The neighbour boards' push pins: one sheet of five pin variants (columns) in the four pin
// colours (rows: green, yellow, orange, red), each cell 21 by 25 with the pin's point near its
// top left, and the soft shadow a pin casts.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> pushPinPictures();
void drawPushPin(const Painter& p, const Picture& picture);

}  // namespace qf::art
