#pragma once
#include <string>
// A world-map cell as the rest of the game reads it: the yard it holds, that yard's kind,
// and where the cell lies.
namespace qf {

class IMapRoomCell {
 public:
  virtual ~IMapRoomCell() = default;
  double baseID = 0;  // the yard id of the cell
  int baseType = 0;   // on the second-generation map 3 for an outpost cell
  // Harvester and income rules: the cell's altitude (second generation) and the level of a
  // third-generation cell.
  double cellHeight = 0;
  double baseLevel = 0;
  bool isMapRoom3Cell = false;
  // The yard on it is destroyed; it is locked (being attacked or occupied) and can be neither
  // attacked nor entered.
  virtual bool isDestroyed() const { return false; }
  virtual bool isLocked() const { return false; }
  // The cell's column and row on its map.
  virtual int cellX() const { return 0; }
  virtual int cellY() const { return 0; }
  // The ground of a second-generation cell; empty when the map gives none (the yard uses grass).
  virtual std::string terrain() const { return ""; }
};

}  // namespace qf
