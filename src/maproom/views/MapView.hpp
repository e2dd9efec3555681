#pragma once
// The board view of the neighbour map and its mini map, as far as the shell and the layer need
// them: the view holds the layer, centres on a yard, and clears the layer and the mini map when
// the map closes; the mini map keeps one dot per marker on the board.
// The board's art, scrolling and obstructions come with the view's own step.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"

namespace qf::maproom {

class PlayerLayer;
class BoardMarker;

class MiniMap : public Sprite {
 public:
  // Redraws the dots of the neighbours' and tribes' markers.
  void Update(const std::vector<std::shared_ptr<BoardMarker>>& foreign,
              const std::vector<std::shared_ptr<BoardMarker>>& tribes);
  void Clear();
  const std::vector<Point>& dots() const { return dots_; }

 private:
  std::vector<Point> dots_;
};

class MapView : public Sprite {
 public:
  // The one board view while the map is open; made again after a close.
  static std::shared_ptr<MapView> instance();
  static std::shared_ptr<MapView> existing();

  void Setup(const std::shared_ptr<PlayerLayer>& layer);
  // Put in the window: scrolls to the yard to start on.
  void onAdd();
  void centreOn(std::int64_t baseid);
  // Clears the mini map and the layer, and lets the single instance go.
  void Clear();

  std::shared_ptr<PlayerLayer> layer;
  std::shared_ptr<MiniMap> miniMap = std::make_shared<MiniMap>();
  std::int64_t centredOn = 0;
};

}  // namespace qf::maproom
