#include "maproom/views/MapView.hpp"

#include "maproom/PlayerLayer.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "shell/GameContext.hpp"

namespace qf::maproom {

namespace {
struct Single {
  std::shared_ptr<MapView> view;
};
Single& single() { return GameContext::current().service<Single>(); }
}  // namespace

void MiniMap::Update(const std::vector<std::shared_ptr<BoardMarker>>& foreign,
                     const std::vector<std::shared_ptr<BoardMarker>>& tribes) {
  dots_.clear();
  for (const auto* list : {&foreign, &tribes})
    for (const auto& m : *list) dots_.push_back(PlayerLayer::boardPlace(*m));
}

void MiniMap::Clear() { dots_.clear(); }

std::shared_ptr<MapView> MapView::instance() {
  std::shared_ptr<MapView>& v = single().view;
  if (!v) v = std::make_shared<MapView>();
  return v;
}

std::shared_ptr<MapView> MapView::existing() { return single().view; }

void MapView::Setup(const std::shared_ptr<PlayerLayer>& players) {
  layer = players;
  addChild(players);
  addChild(miniMap);
  players->miniMap = miniMap;
}

void MapView::onAdd() {
  if (layer && layer->player) centredOn = layer->player->baseid;
}

void MapView::centreOn(std::int64_t baseid) { centredOn = baseid; }

void MapView::Clear() {
  miniMap->Clear();
  if (layer) {
    layer->Clear();
    layer->removeFromParent();
  }
  layer.reset();
  removeChildren();
  if (single().view.get() == this) single().view.reset();
}

}  // namespace qf::maproom
