#pragma once
// A second-generation map cell, as far as the visitor panel reads it: who holds it and
// whether it may be attacked now.
#include <cstdint>

#include "maproom_manager/IMapRoomCell.hpp"

namespace qf {

class MapRoomCell : public IMapRoomCell {
 public:
  bool isLocked = false;     // held by someone other than the player
  bool online = false;       // its owner is online
  bool isDestroyed = false;
  bool isProtected = false;  // damage protection
  std::int64_t truce = 0;    // end of a truce in game seconds; 0 for none
};

}  // namespace qf
