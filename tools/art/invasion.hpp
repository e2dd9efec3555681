#pragma once
// The invasion event's pictures: the windows' banner (specialevent/wmi2_banner.jpg, 672 by
// 82), the three stages of the coming horde (specialevent/wmi2_1.jpg to wmi2_3.jpg, 200 by
// 200: a few eyes at the wood's edge, a crowd, a swarm under a red sky), the running week's
// wide picture (specialevent/wmi2_4-v2.png, 672 by 200), the event totem at each of its six
// levels (popups/building-wmi2totem1.png to 6, 200 by 200: a carved pole that grows a head per
// level, gilded at the top levels) and the end window's picture (popups/wmi2eventend.jpg,
// the horde's banners fallen before a standing totem).
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> invasionPictures();
void drawInvasionPicture(const Painter& p, const Picture& picture);

}  // namespace qf::art
