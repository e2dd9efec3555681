#pragma once
// Where the descent's yards stand on its 700 by 1842 picture, by depth: 0 is the player's own
// place at the top, 1 to 13 the descent yards. The window's board puts its markers there and
// the art generator draws the trail and the clearings through them.
#include <array>

#include "platform/display/geometry.hpp"

namespace qf {

inline constexpr std::array<Point, 14> kDescentSlots = {{{150, 10},
                                                         {350, 260},
                                                         {550, 340},
                                                         {350, 420},
                                                         {135, 440},
                                                         {270, 620},
                                                         {550, 560},
                                                         {450, 775},
                                                         {150, 885},
                                                         {540, 1010},
                                                         {330, 1170},
                                                         {155, 1390},
                                                         {540, 1360},
                                                         {350, 1765}}};

}  // namespace qf
