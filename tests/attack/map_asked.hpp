#pragma once
// Whether the end of an attack led back to the map: opened, or asked to open (the second and
// third generations open on the next game second, once they may).
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GLOBAL.hpp"

namespace qf::test {

inline bool mapAskedFor() { return GLOBAL::isMapOpen() || MapRoomManager::instance().showCalls > 0; }

}  // namespace qf::test
