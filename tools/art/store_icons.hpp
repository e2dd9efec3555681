#pragma once
// The store's pictures: the icon of every item code a store row or gift icon can show (the
// frames of the row clip's icon and of the gift icon clip, read from their clip files), the
// community tab's banner and the town-hall offer's window.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> storePictures(const std::string& assetsDir);
void drawStorePicture(const Painter& p, const Picture& pic);

}  // namespace qf::art
