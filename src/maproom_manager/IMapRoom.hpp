#pragma once
// A world-map generation as the map-generation switch drives it.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/value.hpp"

namespace qf {

class IMapRoomCell;
class MapRoom3AllianceData;

class IMapRoom {
 public:
  using AllianceTable = std::map<std::int32_t, std::shared_ptr<MapRoom3AllianceData>>;
  virtual ~IMapRoom() = default;
  virtual void bookmarkData(const value::Json& data) = 0;
  virtual void mapWidth(int width) = 0;
  virtual void mapHeight(int height) = 0;
  virtual int worldID() const = 0;
  virtual void worldID(int id) = 0;
  virtual bool isOpen() const = 0;
  virtual bool flingerInRange() const = 0;
  virtual bool viewOnly() const = 0;
  // The player's own cells, home cell first, and the alliance records by id; none on a map
  // that keeps neither.
  virtual const std::vector<IMapRoomCell*>* playerOwnedCells() const { return nullptr; }
  virtual const AllianceTable* allianceDataById() const { return nullptr; }
  virtual void Setup() = 0;
  virtual bool ReadyToShow() = 0;
  virtual void ShowDelayed(bool force = false) = 0;
  virtual void Hide() = 0;
  virtual void Tick() = 0;
  virtual void TickFast() = 0;
  virtual void BookmarksClear() = 0;
  virtual void ResizeHandler() = 0;
  // The cell at the coordinates, or none (a map that first has to fetch it asks for it).
  virtual IMapRoomCell* FindCell(int x, int y) = 0;
  virtual void LoadCell(int x, int y, bool force = false) = 0;
  virtual double CalculateCellId(int x, int y) const = 0;
};

}  // namespace qf
