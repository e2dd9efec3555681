#pragma once
// A third-generation map cell, as far as the visitor panel reads it.
#include "maproom_manager/IMapRoomCell.hpp"

namespace qf {

class MapRoom3Cell : public IMapRoomCell {
 public:
  MapRoom3Cell() { isMapRoom3Cell = true; }
  bool isLocked = false;
  bool hasTruce = false;
  bool hasDamageProtection = false;
  bool isDestroyed = false;
  bool isInAttackRange = false;  // one of the player's cells has it in attack range
  int cellX = 0, cellY = 0;
  double userID = 0;  // 0 for a wild-monster yard
  int cellType = 0;   // the yard type of the cell
};

}  // namespace qf
