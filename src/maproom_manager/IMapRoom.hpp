#pragma once
// A world-map generation as the map-generation switch drives it.
#include "platform/core/value.hpp"

namespace qf {

class IMapRoom {
 public:
  virtual ~IMapRoom() = default;
  virtual void bookmarkData(const value::Json& data) = 0;
  virtual void mapWidth(int width) = 0;
  virtual void mapHeight(int height) = 0;
  virtual int worldID() const = 0;
  virtual void worldID(int id) = 0;
  virtual bool isOpen() const = 0;
  virtual bool flingerInRange() const = 0;
  virtual bool viewOnly() const = 0;
  virtual void Setup() = 0;
  virtual bool ReadyToShow() = 0;
  virtual void ShowDelayed(bool force = false) = 0;
  virtual void Hide() = 0;
  virtual void Tick() = 0;
  virtual void TickFast() = 0;
  virtual void BookmarksClear() = 0;
  virtual void ResizeHandler() = 0;
  virtual void FindCell(int x, int y) = 0;
  virtual void LoadCell(int x, int y, bool force = false) = 0;
  virtual double CalculateCellId(int x, int y) const = 0;
};

}  // namespace qf
