#pragma once
// One bookmark of the hex map: a cell and the player's own name for it (empty for every
// bookmark this client makes). Without a name it shows a default name worked out from the
// cell's current data at each read, so a record that arrives later changes it.
#include <string>

namespace qf {

class MapRoom3Cell;

class Bookmark {
 public:
  explicit Bookmark(MapRoom3Cell* cell, std::string name = "")
      : m_MapRoom3Cell(cell), m_UserDefinedName(std::move(name)) {}

  MapRoom3Cell* mapCell() const { return m_MapRoom3Cell; }
  // -1 each without a cell.
  int cellX() const;
  int cellY() const;
  const std::string& userDefinedName() const { return m_UserDefinedName; }
  // The player's name when there is one, else the default name of the cell's type.
  std::string displayName() const;
  // The default name by the cell's type and data: "bm_..._cell_name" filled in.
  static std::string MakeDefaultBookmarkName(const MapRoom3Cell& cell);

  // Drops the cell and the name (the manager does this when it empties a list).
  void Clear() {
    m_MapRoom3Cell = nullptr;
    m_UserDefinedName.clear();
  }

 private:
  MapRoom3Cell* m_MapRoom3Cell = nullptr;
  std::string m_UserDefinedName;
};

}  // namespace qf
