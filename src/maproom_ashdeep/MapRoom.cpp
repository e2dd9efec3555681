#include "maproom_ashdeep/MapRoom.hpp"

#include "shell/GameContext.hpp"

namespace qf::maproom_ashdeep {

namespace {
struct Statics {
  std::shared_ptr<MapRoomBridge> bridge;
};
Statics& statics() { return GameContext::current().service<Statics>(); }
}  // namespace

std::shared_ptr<MapRoomBridge>& MapRoom::BRIDGE() { return statics().bridge; }

}  // namespace qf::maproom_ashdeep
