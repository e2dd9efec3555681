#pragma once
// The top bar's power-up icons: one picture per frame label of the icon clip
// (assets/clips/buffs.json), a round badge in the power's colour with its mark.
#include <string>
#include <vector>

#include "painter.hpp"
#include "pictures.hpp"

namespace qf::art {

// Reads the frame labels of the icon clip below `assetsDir`; throws std::runtime_error when
// the clip file is unreadable.
std::vector<Picture> buffIconPictures(const std::string& assetsDir);
// The icons of the server's yard buffs under "bufficons/", badges like the power-ups'.
std::vector<Picture> baseBuffIconPictures();
void drawBuffIcon(const Painter& p, const Picture& picture);

}  // namespace qf::art
