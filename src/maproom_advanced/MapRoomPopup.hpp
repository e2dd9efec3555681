#pragma once
// The second-generation map window, as far as the map's controller drives it so far: it is
// built around a point, put on a layer, updated when zones arrive, ticked once a game second
// and cleaned up; it jumps and opens the cell popups the controller asks for. Until the
// window's scrolling field exists it keeps what it was asked; the field's cells are a list
// the window's owner fills.
//
// The hex range query: the cells within a number of hex steps of a cell, ring after ring in
// a fixed order (the attack takes flung monsters from the player's cells in that order), and
// the glow of the cells the flingers of the player's yards reach.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class IMapRoomCell;
class MapRoomCell;

// A cell of a range query and its ring; the cell is empty when the position is not on the
// field.
struct CellData {
  std::shared_ptr<MapRoomCell> cell;
  int range = 0;
};

class MapRoomPopup {
 public:
  MapRoomPopup() : mc(std::make_shared<Sprite>()) {}
  std::shared_ptr<Sprite> mc;  // what goes on the layer

  // Builds the field around the point (the window is laid out for the stage's display state).
  void Setup(Point home);
  // The update cycle: recycles the cells that scrolled out to the other side, gives cells
  // whose data is due their records, orders the field and lights the flingers' range.
  void Update(bool force = false);
  // Once a game second: every cell's second, then an update.
  void Tick();
  // Rebuilds the field around a world point.
  void JumpTo(Point p);
  // The field as the mouse moves it: a press, moves, the release anywhere.
  void ContainerClick(Point pointer);
  void ContainerMove(Point pointer);
  void ContainerRelease();
  void ShowInfoEnemy(IMapRoomCell* cell, bool flingerInRange) {
    enemyPopups.push_back(cell);
    enemyInRange = flingerInRange;
  }
  // The attack popup; refused with a message for a protected yard or one in truce.
  void ShowAttack(IMapRoomCell* cell);
  void HideInfoMine() { ++infoMineHides; }
  void PendingInvite() { ++pendingInvites; }
  void Cleanup() { cleanedUp = true; }
  bool onScreen() const { return mc->parent() != nullptr; }

  // The cells within `range` rings of (x, y): ring 1, then ring 2, ..., 3 × range × (range + 1)
  // entries; the centre is not among them.
  std::vector<CellData> GetCellsInRange(int x, int y, int range) const;
  // Lights the cell and every cell within `range` rings of it.
  void ShowRange(MapRoomCell& centre, int range);
  // The range step of an update: the glow of what the player's flingers reach.
  void UpdateRange();
  // The world positions of ring k around (x, y), in the query's order (not wrapped).
  static std::vector<Point> RingPositions(int x, int y, int k);

  std::vector<std::shared_ptr<MapRoomCell>> _cells;  // the field
  std::vector<MapRoomCell*> _sortArray;              // the field in drawing order
  std::shared_ptr<MapRoomCell> _fallbackHomeCell;    // never shown: the home yard off the field
  bool _dragged = false;
  bool _fullScreen = false;
  int _cellCountX = 0, _cellCountY = 0;
  Point _field;  // the field's position inside the map area (the scroll offset)
  static constexpr double kColumnStep = 112.5, kRowStep = 75;

  bool setUp = false, cleanedUp = false, enemyInRange = false;
  int resorts = 0;
  Point centre;
  int updates = 0, forcedUpdates = 0, ticks = 0, infoMineHides = 0, pendingInvites = 0;
  std::vector<Point> jumps;
  std::vector<IMapRoomCell*> enemyPopups, attackPopups;

 private:
  std::shared_ptr<MapRoomCell> GetCell(int x, int y) const;
  void GenerateCells(int cx, int cy);
  // Gives a cell its record from the zone store when its data is due.
  static void refresh(MapRoomCell& cell, bool force);
  Point _containerClickPoint, _containerStartPoint, _mouseClickPoint;
  bool _pressed = false;
};

}  // namespace qf
