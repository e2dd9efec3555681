#pragma once
// The quests' pictures ("popups/" + a quest's picture, shown by the collected window and the
// detail windows) and their mission-list icons ("missionicon/" + its icon): a medallion in the
// colour of the quest's group with a mark for what the quest asks.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

std::vector<Picture> questPictures(const std::string& assetsDir);
void drawQuestPicture(const Painter& p, const Picture& pic);

}  // namespace qf::art
