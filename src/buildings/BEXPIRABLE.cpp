/*
 * Lets a building live for its record's lifespan, counted from when it was first put down, and
 * then recycles it. Place stamps the time, Export and Setup carry it as "cT", and Tick compares it
 * with the clock.
 */
#include "buildings/BEXPIRABLE.hpp"

#include <cmath>

#include "catalogue/building_props.hpp"
#include "platform/core/value.hpp"
#include "shell/GLOBAL.hpp"
#include "mailbox/SIGNS.hpp"

namespace qf {

namespace {
using Json = value::Json;
constexpr double kSignSide = 40;
}  // namespace

bool BEXPIRABLE::expired() const {
  // A missing lifespan reads as 0, which means no end. With a lifespan of 100 and a start at 1000,
  // the building still stands at 1100 and is expired at 1101.
  const int lifespan = _buildingProps && _buildingProps->lifespan ? *_buildingProps->lifespan : 0;
  // An unset time compares false: such a building never expires.
  return lifespan != 0 && static_cast<double>(GLOBAL::Timestamp()) > _createTime + lifespan;
}

void BEXPIRABLE::Tick(int seconds) {
  BFOUNDATION::Tick(seconds);
  if (!_recycled && !_destroyed && expired()) RecycleC();
}

void BEXPIRABLE::Place(Event* event) {
  // Stamps only an unset time, so putting the building down again after a move does not restart
  // its life.
  if (std::isnan(_createTime) || _createTime == 0) _createTime = static_cast<double>(GLOBAL::Timestamp());
  BFOUNDATION::Place(event);
}

std::optional<Json> BEXPIRABLE::Export() {
  std::optional<Json> record = BFOUNDATION::Export();
  if (record && !std::isnan(_createTime)) (*record)["cT"] = _createTime;
  return record;
}

void BEXPIRABLE::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  const Json* cT = record.contains("cT") ? &record["cT"] : nullptr;
  // Without a number in "cT" the time goes back to unset.
  _createTime = cT && cT->is_number() ? cT->get<double>() : std::numeric_limits<double>::quiet_NaN();
}

BUILDING52::BUILDING52() {
  _footprint = {Rect{0, 0, kSignSide, kSignSide}};
  _gridCost = {{Rect{0, 0, kSignSide, kSignSide}, 20}};
}

void BUILDING52::Place(Event* event) {
  BEXPIRABLE::Place(event);
  if (!_placing) SIGNS::CreateForBuilding(*this);
}

void BUILDING52::TickFast() {
  BEXPIRABLE::TickFast();
  // The flag stands still while monsters are on the yard.
  if (_frameNumber % 2 == 0 && GLOBAL::_render() && GLOBAL::_creepCount() == 0) AnimFrame();
  ++_frameNumber;
}

}  // namespace qf
