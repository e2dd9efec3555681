#pragma once
// The third-generation world map's pictures: the ground tiles by altitude band (the plants
// of the blocked heights stand taller than the cell), the realm's lava tile, the background,
// the cell icons and glows, the damage bar of 17 bands, the stronghold buff sheets of 40
// frames in a row, and the HUD's and the cell panel's buttons with their rollovers.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> map3Pictures();
void drawMap3Picture(const Painter& p, const Picture& picture);

}  // namespace qf::art
