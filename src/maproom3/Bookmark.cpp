/*
 * Works out a bookmark's position and shown name from its cell at each call, so nothing here is
 * cached; the player's own name wins over the default one, which is picked by cell type.
 */
#include "maproom3/Bookmark.hpp"

#include "maproom3/MapRoom3Cell.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"

namespace qf {

int Bookmark::cellX() const { return m_MapRoom3Cell ? m_MapRoom3Cell->cellX() : -1; }
int Bookmark::cellY() const { return m_MapRoom3Cell ? m_MapRoom3Cell->cellY() : -1; }

std::string Bookmark::displayName() const {
  if (!m_UserDefinedName.empty()) return m_UserDefinedName;
  return m_MapRoom3Cell ? MakeDefaultBookmarkName(*m_MapRoom3Cell) : std::string();
}

std::string Bookmark::MakeDefaultBookmarkName(const MapRoom3Cell& cell) {
  using Json = value::Json;
  const Json level{{"v1", cell.baseLevel()}};
  switch (cell.cellType()) {
    case EnumYardType::PLAYER:
      return KEYS::Get("bm_starter_cell_name", Json{{"fname", cell.name()}});
    case EnumYardType::RESOURCE:
      return KEYS::Get("bm_resource_cell_name", level);
    case EnumYardType::STRONGHOLD:
      return KEYS::Get("bm_stronghold_cell_name", level);
    case EnumYardType::FORTIFICATION:
      return KEYS::Get("bm_fortification_cell_name", level);
    default:
      // Any other type gets a name only when wild monsters own the cell; otherwise the result is
      // empty, and displayName then returns an empty string too.
      return cell.isOwnedByWildMonster() ? KEYS::Get("bm_wild_monster_cell_name") : std::string();
  }
}

}  // namespace qf
