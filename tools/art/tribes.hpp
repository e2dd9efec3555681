#pragma once
// The wild-monster tribes' pictures: each tribe's large window picture ("popups/tribe_...")
// and its small portrait ("monsters/tribe_..._50..."): the tribe's mask on its banner colour.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> tribePictures();
void drawTribe(const Painter& p, const Picture& pic);

}  // namespace qf::art
