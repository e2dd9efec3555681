#pragma once
// The top bar's toggles as one sheet (a row per toggle, a 22-pixel cell per look), its social
// and alert icons (ui/topbar/<name>.png) and the picture of the protection window.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> togglePictures();
void drawToggle(const Painter& p, const Picture& picture);

}  // namespace qf::art
