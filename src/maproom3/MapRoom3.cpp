#include "maproom3/MapRoom3.hpp"

#include "maproom3/BookmarksManager.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

MapRoom3* MapRoom3::current() { return dynamic_cast<MapRoom3*>(MapRoomManager::instance().map.get()); }

void MapRoom3::ShowDelayed(bool) {
  if (GLOBAL::mode() == "build") GLOBAL::m_mapRoomFunctional() = true;
  if (m_Open) return;
  m_Open = true;
  MapRoomManager::instance().isOpen = true;
  BookmarksManager::instance().OpenMap(m_CurrentBookmarkData, m_MapRoom3Data);
}

void MapRoom3::Hide() {
  if (m_Open) BookmarksManager::instance().Cleanup();
  m_Open = false;
  MapRoomManager::instance().isOpen = false;
}

void MapRoom3::BookmarksClear() {
  m_CurrentBookmarkData = Json::object();
  BookmarksManager::instance().ClearAndSave();
}

double MapRoom3::CalculateCellId(int x, int y) const {
  const int width = m_MapRoom3Data ? m_MapRoom3Data->mapWidth() : MapRoom3Data::DEFAULT_WIDTH;
  return static_cast<double>(y) * width + x + 1;
}

std::vector<MapRoom3Cell*> MapRoom3::GetHexCellsInRange(int x, int y, int range) const {
  if (!m_MapRoom3Data || x < 0 || y < 0 || x >= m_MapRoom3Data->mapWidth() || y >= m_MapRoom3Data->mapHeight())
    return {};
  return m_MapRoom3Data->GetHexCellsInRange(*m_MapRoom3Data->GetMapRoom3Cell(x, y), range);
}

}  // namespace qf
