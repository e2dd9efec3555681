#pragma once
// The siege weapons' pictures: the list icons (popups/siege_icon_<id>), the HUD panel's
// buttons (siegebuttons/<id>, <id>_tiny), the still previews (videos/<id>_preview) and the
// built-weapon popup's picture (popups/siegebuild_<id>), each showing the weapon's emblem.
#include <string>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

// Whether a key is one of the siege weapons' pictures.
bool isSiegePicture(const std::string& key);
void drawSiegePicture(const Painter& p, const Picture& picture);

}  // namespace qf::art
