#include "maproom3/data/MapRoom3Data.hpp"

#include <algorithm>

#include "maproom_manager/MapRoomManager.hpp"
#include "shell/LOGIN.hpp"
#include "shell/enums/EnumYardType.hpp"

namespace qf {

namespace {

using Json = value::Json;

bool usableHeaderSide(const Json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return d >= 1 && d <= MapRoom3Data::MAX_SIDE && d == static_cast<int>(d);
}

const Json& headerRecordAt(const Json& data, std::size_t index) {
  static const Json none = nullptr;
  return data.is_array() && index < data.size() ? data[index] : none;
}

int headerRecordNumber(const Json& record, const char* key, int fallback) {
  if (!record.is_object()) return fallback;
  auto it = record.find(key);
  return it == record.end() || it->is_null() ? fallback : value::toInt32(*it);
}

}  // namespace

MapRoom3Data::MapRoom3Data(const Json& serverData) {
  const bool usable = serverData.is_object() && usableHeaderSide(serverData.value("width", Json())) &&
                      usableHeaderSide(serverData.value("height", Json()));
  if (usable) {
    m_Width = serverData["width"].get<int>();
    m_Height = serverData["height"].get<int>();
  }
  m_BorderCell = std::make_unique<MapRoom3Cell>(0, 0, 100, static_cast<int>(EnumYardType::BORDER));
  const Json none = nullptr;
  const Json& data = usable ? serverData.value("data", none) : none;
  m_MapRoom3Cells.resize(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height));
  // Columns outer, rows inner, as the header's records are made into cells.
  for (int x = 0; x < m_Width; ++x)
    for (int y = 0; y < m_Height; ++y) {
      const std::size_t index = static_cast<std::size_t>(y) * m_Width + x;
      const Json& record = headerRecordAt(data, index);
      m_MapRoom3Cells[index] = std::make_unique<MapRoom3Cell>(
          x, y, headerRecordNumber(record, "h", 0), headerRecordNumber(record, "t", static_cast<int>(EnumYardType::EMPTY)));
    }
}

MapRoom3Data::~MapRoom3Data() { MapRoom3Cell::ClearAllRelations(); }

std::string MapRoom3Data::GetCellsRequestURL() { return MapRoomManager::instance().mapRoom3URL + "getcells"; }

MapRoom3Cell* MapRoom3Data::homeCell() const {
  return m_PlayerOwnedCells.empty() ? nullptr : static_cast<MapRoom3Cell*>(m_PlayerOwnedCells.front());
}

MapRoom3Cell* MapRoom3Data::GetMapRoom3Cell(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return m_BorderCell.get();
  return m_MapRoom3Cells[static_cast<std::size_t>(y) * m_Width + x].get();
}

std::shared_ptr<IMapRoomCell> MapRoom3Data::shared(MapRoom3Cell* cell) {
  if (!cell || cell == m_BorderCell.get() || GetMapRoom3Cell(cell->cellX(), cell->cellY()) != cell) return nullptr;
  return std::shared_ptr<IMapRoomCell>(shared_from_this(), cell);
}

void MapRoom3Data::ParseCellData(const Json& reply) {
  if (!reply.is_object()) return;
  const Json& records = reply.value("celldata", Json::array());
  if (records.is_array()) {
    for (const Json& record : records) {
      if (!record.is_object() || !record.contains("x") || !record.contains("y")) continue;
      const int x = value::toInt32(record["x"]), y = value::toInt32(record["y"]);
      if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) continue;
      MapRoom3Cell* cell = GetMapRoom3Cell(x, y);
      cell->Setup(record);
      if (cell->userID() != 0 && cell->userID() == LOGIN::_playerID()) {
        addAttackRelations(cell);
        if (std::find(m_PlayerOwnedCells.begin(), m_PlayerOwnedCells.end(), cell) == m_PlayerOwnedCells.end())
          m_PlayerOwnedCells.push_back(cell);
      }
      if (cell->cellType() == EnumYardType::STRONGHOLD) addStrongholdRelations(cell);
    }
  }
  const Json& alliances = reply.value("alliancedata", Json::array());
  if (!alliances.is_array()) return;
  for (const Json& record : alliances) {
    if (!record.is_object()) continue;
    const std::int32_t id = value::toInt32(record.value("alliance_id", Json(-1)));
    auto it = m_AllianceDataById.find(id);
    if (it != m_AllianceDataById.end())
      it->second->Map(record);
    else
      m_AllianceDataById.emplace(id, std::make_shared<MapRoom3AllianceData>(record));
  }
}

void MapRoom3Data::addAttackRelations(MapRoom3Cell* own) {
  for (MapRoom3Cell* cell : GetHexCellsInRange(*own, static_cast<int>(own->attackRange()))) {
    own->AddCellInAttackRange(cell);
    cell->AddInAttackRangeOf(own);
  }
}

void MapRoom3Data::addStrongholdRelations(MapRoom3Cell* stronghold) {
  for (MapRoom3Cell* cell : GetHexCellsInRange(*stronghold, static_cast<int>(stronghold->attackRange())))
    cell->AddInRangeOfStronghold(stronghold);
}

std::vector<MapRoom3Cell*> MapRoom3Data::GetHexCellsInRange(const MapRoom3Cell& cell, int range) const {
  std::vector<MapRoom3Cell*> out;
  if (range < 0 || cell.isBorder()) return out;
  const int cx = cell.cellX(), cy = cell.cellY();
  // The hexes within the range lie inside this box; walked in row order, the distance test
  // keeps exactly the rows' spans.
  for (int y = std::max(0, cy - range); y <= std::min(m_Height - 1, cy + range); ++y)
    for (int x = std::max(0, cx - range); x <= std::min(m_Width - 1, cx + range); ++x)
      if (MapRoom3Cell::GetHexDistance(cx, cy, x, y) <= range) out.push_back(GetMapRoom3Cell(x, y));
  return out;
}

}  // namespace qf
