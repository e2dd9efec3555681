#pragma once
// The store's pictures: the icon of every item code a store row can show (the frames of the
// row clip's icon, read from its clip file) and the community tab's banner.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> storePictures(const std::string& assetsDir);
void drawStorePicture(const Painter& p, const Picture& pic);

}  // namespace qf::art
