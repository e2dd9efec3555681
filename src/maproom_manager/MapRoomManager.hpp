#pragma once
// The world-map generation switch, as far as the hub needs it so far.
#include "shell/GameContext.hpp"

namespace qf {

class MapRoomManager {
 public:
  static MapRoomManager& instance() { return GameContext::current().service<MapRoomManager>(); }

  // The player's world-map generation: 1, 2 or 3; other values are ignored.
  int mapRoomVersion() const { return version_; }
  void setMapRoomVersion(int v) {
    if (v >= 1 && v <= 3) version_ = v;
  }
  bool isInMapRoom2() const { return version_ == 2; }
  bool isInMapRoom3() const { return version_ == 3; }
  bool isInMapRoom2or3() const { return version_ == 2 || version_ == 3; }

  // The second- or third-generation map is open.
  bool isOpen = false;
  int resizeCalls = 0;
  void ResizeHandler() { ++resizeCalls; }

 private:
  int version_ = 1;
};

}  // namespace qf
