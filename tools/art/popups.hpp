#pragma once
// The pictures the ready-made popups show in their windows ("popups/..."): each drawn by the
// rule of its motif on a soft round backdrop.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> popupPictures();
void drawPopup(const Painter& p, const Picture& pic);

}  // namespace qf::art
