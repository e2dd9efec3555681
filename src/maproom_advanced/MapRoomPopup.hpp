#pragma once
// The second-generation map window, as far as the map's controller drives it so far: it is
// built around a point, put on a layer, updated when zones arrive, ticked once a game second
// and cleaned up; it jumps and opens the cell popups the controller asks for. Until the
// window's field of cells exists it keeps what it was asked.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class IMapRoomCell;
class MapRoomCell;

class MapRoomPopup {
 public:
  MapRoomPopup() : mc(std::make_shared<Sprite>()) {}
  std::shared_ptr<Sprite> mc;  // what goes on the layer

  void Setup(Point home) {
    setUp = true;
    centre = home;
  }
  void Update(bool force) {
    ++updates;
    if (force) ++forcedUpdates;
  }
  void Tick() { ++ticks; }
  void JumpTo(Point p) { jumps.push_back(p); }
  void ShowInfoEnemy(IMapRoomCell* cell, bool flingerInRange) {
    enemyPopups.push_back(cell);
    enemyInRange = flingerInRange;
  }
  void ShowAttack(IMapRoomCell* cell) { attackPopups.push_back(cell); }
  void HideInfoMine() { ++infoMineHides; }
  void PendingInvite() { ++pendingInvites; }
  void Cleanup() { cleanedUp = true; }
  bool onScreen() const { return mc->parent() != nullptr; }

  bool setUp = false, cleanedUp = false, enemyInRange = false;
  Point centre;
  int updates = 0, forcedUpdates = 0, ticks = 0, infoMineHides = 0, pendingInvites = 0;
  std::vector<Point> jumps;
  std::vector<IMapRoomCell*> enemyPopups, attackPopups;
};

}  // namespace qf
