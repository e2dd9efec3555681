#pragma once
// The players' square portraits as the devserver's picture service hands them out: a few
// faces, each on its own backdrop, 50 by 50.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

inline constexpr int kPlayerPortraits = 8;

std::vector<Picture> playerPortraitPictures();
void drawPlayerPortrait(const Painter& p, const Picture& picture);

}  // namespace qf::art
