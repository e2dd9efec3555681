#pragma once
// What a cell's height gives the yard on it, and the two lines the cell cards show of it.
// A main yard gets no bonus; a cell of height 0 gives a production bonus of 0, not infinity.
#include <string>

#include "platform/core/value.hpp"

namespace qf {

struct CellBonus {
  int towerRange = 0;  // percent
  int production = 0;  // percent

  static CellBonus of(int baseType, double height, double averageAltitude = 125);
  // "+"/"- " and the texts of "newmap_h1" and "newmap_h2", green or red, one per line.
  std::string lines() const;
};

// A cell's place and height as the cards show them: "12x34", and the height above the sea in "m".
std::string cellLocation(int x, int y);
std::string cellHeightText(double height);

}  // namespace qf
