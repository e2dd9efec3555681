#include "maproom/views/ListView.hpp"

#include "maproom/MapRoom.hpp"
#include "maproom/MapRoomBridge.hpp"
#include "maproom/PlayerLayer.hpp"

namespace qf::maproom {

ListView::~ListView() { Clear(); }

void ListView::Setup(const std::shared_ptr<PlayerLayer>& layer) {
  layer_ = layer;
  if (auto bridge = MapRoom::BRIDGE()) {
    sort = bridge->_lastSort;
    reversed = bridge->_lastSortReversed == 1;
  }
  std::weak_ptr<PlayerLayer> weak = layer;
  merged_ = layer->addEventListener(PlayerLayer::kComplete, [this, weak](Event&) {
    if (auto l = weak.lock()) rows_ = l->baseData;
  });
}

void ListView::Clear() {
  if (auto l = layer_.lock(); l && merged_) l->removeEventListener(merged_);
  merged_ = {};
  layer_.reset();
  rows_.clear();
}

}  // namespace qf::maproom
