#pragma once
// The champions' pictures: each champion at each level in the cage and chamber sizes
// ("monsters/G<kind>_L<level>-150.png", "-250.png", "-small.png"), the greyed preview of a
// stage not reached ("-150G.png"), and the selection window's portraits
// ("popups/guardian_select_*.png").
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> championPictures();
void drawChampion(const Painter& p, const Picture& pic);

}  // namespace qf::art
