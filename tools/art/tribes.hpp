#pragma once
// The wild-monster tribes' pictures: each tribe's large window picture ("popups/tribe_...")
// and its small portrait ("monsters/tribe_..._50..."; the hex map's card asks for the main four
// as "worldmap/rollover/tribe_<name>.png"): the tribe's mask on its banner colour. Also the
// alliance emblems "alliances/<n>_small.png", "_medium" and "_large" (25, 46 and 75 pixels),
// shields told apart by colour and dots, and
// the descent leader's gloating and whimpering portraits ("popups/portrait_muloch_...").
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> tribePictures();
void drawTribe(const Painter& p, const Picture& pic);

}  // namespace qf::art
