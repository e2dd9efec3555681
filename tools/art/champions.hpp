#pragma once
// The champions' own pictures: their framed portraits for the chamber's brag window and the
// feed post ("popups/G<type>_L<level>-150.png", "popups/G<type>_L6-90.png"), the select
// window's portraits (the champion table's `selectGraphic`), the cage and chamber windows'
// pictures ("monsters/G<type>_L<level>-150.png", "-250.png", "-small.png" and the greyed next
// stage "-150G.png"), and the marks their sheets carry.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> championPictures(const std::string& assetsDir);
// A champion's face on a round card tinted by its type, growing with its level, with one
// horn of its crest per level.
void drawChampionPortrait(const Painter& p, const Picture& picture);
// The champion level a sheet shows ("monsters/ape_3.png" -> 3), 0 for any other sheet.
int championSheetLevel(const std::string& key);
// The crest of a champion on a sheet frame: `level` horns over the head at (cx, cy).
void drawChampionCrest(const Painter& p, double cx, double cy, double r, int level, const Colour& body);

}  // namespace qf::art
