#include "maproom/MapRoom.hpp"

#include <utility>

#include "platform/core/random.hpp"
#include "shell/URLLoaderApi.hpp"

namespace qf::maproom {

MapRoom::MapRoom() { setName("maproom"); }

MapRoom::~MapRoom() {
  if (loader_) loader_->Clear();
}

void MapRoom::init(std::shared_ptr<MapRoomBridge> bridge) {
  BRIDGE = std::move(bridge);
  Get();
}

void MapRoom::Get() {
  if (!BRIDGE || !BRIDGE->URLLoaderApi) return;
  if (loader_) loader_->Clear();
  loader_ = BRIDGE->URLLoaderApi();
  fetching_ = true;
  std::weak_ptr<MapRoom> weak = std::static_pointer_cast<MapRoom>(shared_from_this());
  auto failed = [weak](const std::string& why) {
    auto self = weak.lock();
    if (!self) return;
    self->fetching_ = false;
    if (self->BRIDGE && self->BRIDGE->Log) self->BRIDGE->Log("err", "MAPROOMPOPUP.Get HTTP " + why);
  };
  loader_->load(BRIDGE->GLOBAL._apiURL() + "qf/neighbours/get", {{"baseid", 0}},
                [weak](const Json& reply) {
                  if (auto self = weak.lock()) self->Fetched(reply);
                },
                failed);
}

void MapRoom::Fetched(const Json& reply) {
  fetching_ = false;
  if (!BRIDGE) return;  // told to close meanwhile
  const bool good = reply.is_object() && value::looseEqualsZero(reply.value("error", Json(0)));
  if (!good) {
    if (BRIDGE->Log) BRIDGE->Log("err", "MAPROOMPOPUP.Get: " + reply.dump());
    return;
  }
  bases = reply.value("bases", Json::array());
  lastFetch_ = BRIDGE->Timestamp ? BRIDGE->Timestamp() : 0;
  jitter_ = cosmeticRandom().range(0, 5);
  if (loaded_) return;
  loaded_ = true;
  if (BRIDGE->scrollToBaseID != 0) {
    scrolledTo = BRIDGE->scrollToBaseID;
  } else {
    shownView = BRIDGE->_lastView == 1 ? 1 : 0;
  }
  if (BRIDGE->readyFunction) BRIDGE->readyFunction();
}

void MapRoom::Tick() {
  if (!BRIDGE || !loaded_ || fetching_ || !BRIDGE->Timestamp) return;
  if (BRIDGE->Timestamp() > lastFetch_ + kRefetchSeconds + jitter_) Get();
}

void MapRoom::Hide() {
  if (loader_) loader_->Clear();
  loader_.reset();
  fetching_ = false;
  bases = Json::array();
  removeChildren();
  std::shared_ptr<MapRoomBridge> bridge = std::move(BRIDGE);
  BRIDGE.reset();
  if (bridge && bridge->Hide) bridge->Hide();
}

}  // namespace qf::maproom
