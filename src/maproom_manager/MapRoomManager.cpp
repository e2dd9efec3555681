#include "maproom_manager/MapRoomManager.hpp"

#include <cmath>

#include "maproom_advanced/MapRoom.hpp"
#include "shell/LOGGER.hpp"

namespace qf {

void MapRoomManager::init(bool onMapRoom3, const std::string& mapRoom3HeaderURL) {
  currentMapGeneration = onMapRoom3 ? 3 : 2;
  currentIsMapRoom3 = onMapRoom3;
  headerURL = onMapRoom3 ? mapRoom3HeaderURL : "";
  if (onMapRoom3) {
    version_ = 3;
    map.reset();
  } else {
    map = std::make_shared<MapRoom>();
    map->bookmarkData(bookmarkData);
    if (mapWidth > 0 && mapHeight > 0) {
      map->mapWidth(mapWidth);
      map->mapHeight(mapHeight);
    }
  }
}

bool MapRoomManager::setWorldSize(double width, double height) {
  const bool whole = std::isfinite(width) && std::isfinite(height) && width == std::floor(width) &&
                     height == std::floor(height) && width > 0 && height > 0 && width < 1e6 && height < 1e6;
  if (!whole || static_cast<long long>(width) % 2 != 0) {
    LOGGER::Log("err", "MapRoomManager world size refused: " + value::numberToText(width) + " x " +
                           value::numberToText(height));
    return false;
  }
  mapWidth = static_cast<int>(width);
  mapHeight = static_cast<int>(height);
  if (map) {
    map->mapWidth(mapWidth);
    map->mapHeight(mapHeight);
  }
  return true;
}

}  // namespace qf
