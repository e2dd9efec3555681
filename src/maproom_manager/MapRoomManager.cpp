#include "maproom_manager/MapRoomManager.hpp"

#include <cmath>

#include "maproom3/MapRoom3.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "ai/MONSTERBAITER.hpp"
#include "ai/WMATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_manager/MapRoom3ConfirmMigrationPopup.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/URLLoaderApi.hpp"
#include "yard/BASE.hpp"

namespace qf {

void MapRoomManager::init(bool onMapRoom3, const std::string& mapRoom3HeaderURL) {
  currentMapGeneration = onMapRoom3 ? 3 : 2;
  currentIsMapRoom3 = onMapRoom3;
  headerURL = onMapRoom3 ? mapRoom3HeaderURL : "";
  if (onMapRoom3) {
    version_ = 3;
    // The hex map starts fetching its header at once.
    map = std::make_shared<MapRoom3>(mapRoom3HeaderURL);
  } else {
    map = std::make_shared<MapRoom>();
    if (mapWidth > 0 && mapHeight > 0) {
      map->mapWidth(mapWidth);
      map->mapHeight(mapHeight);
    }
  }
  map->bookmarkData(bookmarkData);
}

bool MapRoomManager::isHexMapCurrent() const { return dynamic_cast<const MapRoom3*>(map.get()) != nullptr; }

void MapRoomManager::SetupAndShow() {
  CallTrace::note("MapRoomManager.SetupAndShow");
  if (map) map->Setup();
  Show();
}

void MapRoomManager::Show() {
  CallTrace::note("MapRoomManager.Show");
  ++showCalls;
  const std::string& mode = GLOBAL::mode();
  if (mode == "build") GLOBAL::m_mapRoomFunctional() = true;
  if (WMATTACK::_inProgress() || MONSTERBAITER::_attacking()) return;
  const value::Json& flags = GLOBAL::_flags();
  if (!flags.is_object() || !flags.contains("maproom2") || value::toNumber(flags["maproom2"]) != 1) {
    GLOBAL::Message(KEYS::Get("map_msg_disabled"));
    return;
  }
  const BFOUNDATION* room = GLOBAL::_bMap().get();
  const bool working = room && room->_canFunction;
  if ((!BASE::isMainYard() || working || mode != "build") && (mode == "help" || !isOpen)) {
    GLOBAL::WaitShow(KEYS::Get("newmap_opening"));
    // Closing drops the cells and the replies on their way, so the map opened again asks for
    // them afresh; else the opening waits for replies that were thrown away.
    if (isOpen) {
      Hide();
      if (map) map->Setup();
    }
    // The map takes the yard down: first the yard is saved as it is left, with the monsters
    // hatched since the last save (they ask none), or an attack launched from the map brings
    // back monsters the server never saw. The opening waits for it.
    BASE::Save(0, false, true);
    GLOBAL::_showMapWaiting() = 1;
    return;
  }
  if (!room)
    GLOBAL::Message(KEYS::Get("map_msg_notbuilt"));
  else if (!working)
    GLOBAL::Message(KEYS::Get("map_msg_damaged"));
}

void MapRoomManager::CheckForAndForceUpgradeFromMapRoom1() {
  CallTrace::note("MapRoomManager.CheckForAndForceUpgradeFromMapRoom1");
  if (version_ == 3 || isHexMapCurrent() || BASE::isAshdeepMainYardOrOutpost() ||
      ASHDEEP_DESCENT_POPUPS::isInDescent() || PLEASEWAIT::_mc())
    return;
  if (version_ != 2) MapRoom3ConfirmMigrationPopup::instance().Show(true);
}

void MapRoomManager::UpgradeToMapRoom3() {
  // No yard save may reach the server once the account has moved.
  GLOBAL::_save() = false;
  GLOBAL::WaitShow(KEYS::Get("upgrading_to_map_room3"));
  const auto failed = [](const std::string& log, const std::string& shown) {
    GLOBAL::WaitHide();
    LOGGER::Log("err", log);
    GLOBAL::ErrorMessage(shown);
  };
  URLLoaderApi().load(
      mapRoom3URL + "setmapversion", {{"version", 3}},
      [failed](const value::Json& reply) {
        const value::Json error = reply.is_object() && reply.contains("error") ? reply["error"] : value::Json();
        if (!value::looseEqualsZero(error)) return failed(value::toText(error), "Error upgrading to Map Room 3");
        GLOBAL::WaitHide();
        GLOBAL::WaitShow(KEYS::Get("upgraded_to_map_room3_refresh"));
        // The standalone client has no page to reload it: it starts again itself.
        if (GLOBAL::_local()) {
          if (const auto& restart = ERRORMESSAGE::restartHook()) restart();
        } else {
          GLOBAL::CallJS("kq.reloadParent");
        }
      },
      [failed](const std::string&) {
        failed("HTTP error upgrading to Map Room 3", "HTTP error upgrading to Map Room 3");
      });
}

void MapRoomManager::OnMapRoom3RelocationSuccessful(const std::string& mapRoom3HeaderURL) {
  if (map) map->BookmarksClear();
  GLOBAL::_currentCell() = nullptr;
  map = std::make_shared<MapRoom3>(mapRoom3HeaderURL);
  map->bookmarkData(bookmarkData);
  currentIsMapRoom3 = true;
  headerURL = mapRoom3HeaderURL;
}

std::vector<MapRoom3Cell*> MapRoomManager::GetHexCellsInRange(int x, int y, int range) const {
  const auto* hex = dynamic_cast<const MapRoom3*>(map.get());
  return hex ? hex->GetHexCellsInRange(x, y, range) : std::vector<MapRoom3Cell*>{};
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
