#pragma once
// The HUD's own pictures: the bottom menu's boards and the stones and lava slabs its buttons
// are drawn on, at the sizes the menu expects.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> hudPictures();
void drawHud(const Painter& p, const Picture& picture);

}  // namespace qf::art
