#pragma once
// The hex map's cells: one per position, made from the map header, the border cell for every
// position outside the map, the player's own cells (home cell first), the alliance records
// and the range relations that cell replies bring. Cells live as long as the store; a cell
// handed out as the visited cell shares the store's ownership, so it never dangles.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/data/MapRoom3CellData.hpp"
#include "platform/core/value.hpp"

namespace qf {

class MapRoom3Data : public std::enable_shared_from_this<MapRoom3Data> {
 public:
  using Json = value::Json;
  using AllianceTable = std::map<std::int32_t, std::shared_ptr<MapRoom3AllianceData>>;

  static constexpr int DEFAULT_WIDTH = 500, DEFAULT_HEIGHT = 500;
  static constexpr int MAX_SIDE = 512;  // columns and rows are held in 9 bits

  // From a decoded header {width, height, data}; anything unusable gives the default map.
  explicit MapRoom3Data(const Json& serverData = nullptr);
  ~MapRoom3Data();
  MapRoom3Data(const MapRoom3Data&) = delete;
  MapRoom3Data& operator=(const MapRoom3Data&) = delete;

  static std::string GetCellsRequestURL();

  int mapWidth() const { return m_Width; }
  int mapHeight() const { return m_Height; }
  const std::vector<IMapRoomCell*>& playerOwnedCells() const { return m_PlayerOwnedCells; }
  MapRoom3Cell* homeCell() const;
  const AllianceTable& allianceDataById() const { return m_AllianceDataById; }

  // The cell at a position; the border cell outside the map.
  MapRoom3Cell* GetMapRoom3Cell(int x, int y) const;
  // Applies a cell reply ({celldata, alliancedata}).
  void ParseCellData(const Json& reply);
  // Every cell within a hex distance, row by row and left to right; never the border cell.
  std::vector<MapRoom3Cell*> GetHexCellsInRange(const MapRoom3Cell& cell, int range) const;
  // The cell shared with the store's ownership; none when the cell is not this store's.
  std::shared_ptr<IMapRoomCell> shared(MapRoom3Cell* cell);

 private:
  void addAttackRelations(MapRoom3Cell* own);
  void addStrongholdRelations(MapRoom3Cell* stronghold);

  int m_Width = DEFAULT_WIDTH, m_Height = DEFAULT_HEIGHT;
  std::unique_ptr<MapRoom3Cell> m_BorderCell;
  std::vector<std::unique_ptr<MapRoom3Cell>> m_MapRoom3Cells;
  std::vector<IMapRoomCell*> m_PlayerOwnedCells;
  AllianceTable m_AllianceDataById;
};

}  // namespace qf
