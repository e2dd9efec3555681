#pragma once
// The starter kits' pictures: each kit's layout (assets/kits/kit<n>.json) seen from above the
// yard, as a thumbnail for the chooser ("ui/prefab-" + (n + 1) + ".v5.jpg") and as the large
// picture ("ui/prefab-large-" + (n + 1) + ".v5.jpg"). Buildings are shaded by what they are.
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> kitPictures(const std::string& assetsDir);
// pic.layer holds the layout file's path; pic.level the kit number.
void drawKit(const Painter& p, const Picture& pic);

}  // namespace qf::art
