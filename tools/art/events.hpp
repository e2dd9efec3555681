#pragma once
// The replayable events' pictures: the event messages' own front-page pictures (the ".v2"
// files, drawn by the front-page rule) and the event bars' art under "events/": wide title
// banners, square event badges and the reward medallions, each coloured by its event.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> eventPictures();
// pic.layer holds the shape: "title", "badge" or "hud".
void drawEventArt(const Painter& p, const Picture& pic);

}  // namespace qf::art
