#pragma once
// The world-map generation switch, as far as the hub needs it so far.
#include "shell/GameContext.hpp"
#include "shell/debug/CallTrace.hpp"

namespace qf {

class MapRoomManager {
 public:
  static MapRoomManager& instance() { return GameContext::current().service<MapRoomManager>(); }

  // The player's world-map generation: 1, 2 or 3; other values are ignored.
  int mapRoomVersion() const { return version_; }
  // 1 becomes 3 while the current map is of the third generation.
  void setMapRoomVersion(int v) {
    if (v == 1 && currentIsMapRoom3) v = 3;
    if (v >= 1 && v <= 3) version_ = v;
  }
  bool currentIsMapRoom3 = false;
  bool isInMapRoom2() const { return version_ == 2; }
  bool isInMapRoom3() const { return version_ == 3; }
  bool isInMapRoom2or3() const { return version_ == 2 || version_ == 3; }

  // The second- or third-generation map is open.
  bool isOpen = false;
  int resizeCalls = 0;
  void ResizeHandler() { ++resizeCalls; }

  // One second and one frame of the current map.
  void Tick() { CallTrace::note("MapRoomManager.Tick"); }
  void TickFast() { CallTrace::note("MapRoomManager.TickFast"); }
  void CheckForAndForceUpgradeFromMapRoom1() {
    CallTrace::note("MapRoomManager.CheckForAndForceUpgradeFromMapRoom1");
  }
  // The current map has what it needs to be shown.
  bool readyToShow = true;
  bool ReadyToShow() const { return readyToShow; }
  void ShowDelayed() {
    CallTrace::note("MapRoomManager.ShowDelayed");
    isOpen = true;
  }
  void SetupAndShow() {
    CallTrace::note("MapRoomManager.SetupAndShow");
    isOpen = true;
  }

 private:
  int version_ = 1;
};

}  // namespace qf
