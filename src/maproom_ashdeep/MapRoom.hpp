#pragma once
// The realm map's window, as far as its markers and base actions need it so far: the bridge
// record it keeps while open. Stand-in until the realm's window is built.
#include <memory>

#include "maproom/MapRoomBridge.hpp"

namespace qf::maproom_ashdeep {

class MapRoom {
 public:
  MapRoom() = delete;
  // The record of the open realm map; none before the first opening and after a close.
  static std::shared_ptr<MapRoomBridge>& BRIDGE();
};

}  // namespace qf::maproom_ashdeep
