#pragma once
// The screenshot tool's three borders, 700 by 460 each: a frame drawn round a clear middle
// the photo shows through. 1 a white print edge, 2 a dark rounded toy-camera frame, 3 an old
// sepia print with worn edges and photo corners.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> screenshotBorderPictures();
void drawScreenshotBorder(const Painter& p, const Picture& picture);

}  // namespace qf::art
