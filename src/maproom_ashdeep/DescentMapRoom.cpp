#include "maproom_ashdeep/DescentMapRoom.hpp"

#include "shell/GameContext.hpp"

namespace qf {

namespace {
struct Held {
  std::shared_ptr<MapRoomBridge> bridge = std::make_shared<MapRoomBridge>();
};
}  // namespace

std::shared_ptr<DescentMapRoom> DescentMapRoom::create() { return std::make_shared<DescentMapRoom>(); }

std::shared_ptr<MapRoomBridge>& DescentMapRoom::BRIDGE() { return GameContext::current().service<Held>().bridge; }

void DescentMapRoom::init(std::shared_ptr<MapRoomBridge> record) {
  BRIDGE() = std::move(record);
  if (BRIDGE() && BRIDGE()->readyFunction) BRIDGE()->readyFunction();
}

void DescentMapRoom::Hide() {
  std::shared_ptr<MapRoomBridge> record = BRIDGE();
  if (!record || !record->Hide) return;
  BRIDGE() = nullptr;
  record->Hide();
}

}  // namespace qf
