#pragma once
#include <string>
// A world-map cell as the rest of the game reads it: the yard it holds, that yard's kind,
// and where the cell lies. Read through calls, so a map that keeps one object for every
// position holds these in its own packed form rather than as fields here.
namespace qf {

class IMapRoomCell {
 public:
  virtual ~IMapRoomCell() = default;
  // The yard id of the cell.
  virtual double baseID() const { return 0; }
  // The yard's kind; on the second-generation map 3 for an outpost cell.
  virtual int baseType() const { return 0; }
  // Harvester and income rules: the cell's altitude (second generation) and the level of a
  // third-generation cell.
  virtual double cellHeight() const { return 0; }
  virtual double baseLevel() const { return 0; }
  virtual bool isMapRoom3Cell() const { return false; }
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

// A cell that holds its values as plain fields: the second-generation map's base and the
// visited yard's cell where no map is open.
class PlainMapRoomCell : public IMapRoomCell {
 public:
  double baseID() const override { return _baseID; }
  int baseType() const override { return _baseType; }
  double cellHeight() const override { return _cellHeight; }
  double baseLevel() const override { return _baseLevel; }
  bool isMapRoom3Cell() const override { return _isMapRoom3Cell; }

  double _baseID = 0;
  int _baseType = 0;
  double _cellHeight = 0;
  double _baseLevel = 0;
  bool _isMapRoom3Cell = false;
};

}  // namespace qf
