#pragma once
// The descent window, as far as its front needs it so far: it keeps the record it is handed,
// reports ready at once and closes through the record's Hide.
#include <memory>

#include "maproom/MapRoomBridge.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class DescentMapRoom : public Sprite {
 public:
  static std::shared_ptr<DescentMapRoom> create();
  // The record of the open window: empty before the first opening, null after Hide.
  static std::shared_ptr<MapRoomBridge>& BRIDGE();

  void init(std::shared_ptr<MapRoomBridge> record);
  void Tick() {}
  void Get() {}
  void Hide();
};

}  // namespace qf
