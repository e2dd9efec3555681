#pragma once
// The front page's message pictures ("popups/front_page/fp_" + keyword + ".jpg"), one for every
// keyword the language file titles ("fp_" + keyword + "_title"), at the size of the window's
// picture area. Any keyword draws: its letters choose the colours and the landscape.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

inline constexpr double kFrontPageWidth = 620, kFrontPageHeight = 340;

std::string frontPagePictureKey(const std::string& keyword);
// The keywords of the language file's front-page titles, in key order.
std::vector<std::string> frontPageKeywords(const std::string& assetsDir);
std::vector<Picture> frontPagePictures(const std::string& assetsDir);
// pic.layer holds the keyword.
void drawFrontPage(const Painter& p, const Picture& pic);

}  // namespace qf::art
