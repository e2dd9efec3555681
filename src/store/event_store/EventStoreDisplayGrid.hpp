#pragma once
// The prizes tab of the event store: the offered prizes as tiles, five to a row, in a masked
// content layer with a vertical scroll bar at the container's right edge.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/sprite.hpp"

namespace qf {

class EventStorePrize;
class ScrollSetV;
struct EventStorePrizeRecord;

class EventStoreDisplayGrid : public Sprite {
 public:
  static constexpr int MAX_ITEMS_PER_ROW = 5;
  static constexpr double X_BUFFER = 10;
  static constexpr double Y_BUFFER = 10;
  static constexpr double kClearAlpha = 0.01;

  // The prizes offered, in display order, each with the cost it is offered at.
  static const std::vector<std::pair<std::string, int>>& offeredPrizes();

  // Over a container of the given size.
  static std::shared_ptr<EventStoreDisplayGrid> create(double width, double height);

  void Populate();
  void Clear();

  const std::vector<std::shared_ptr<EventStorePrize>>& tiles() const { return tiles_; }
  const std::shared_ptr<Sprite>& content() const { return content_; }
  const std::shared_ptr<Sprite>& spacer() const { return spacer_; }
  const std::shared_ptr<ScrollSetV>& scrollBar() const { return scrollBar_; }

 private:
  void build(double width, double height);

  std::shared_ptr<Sprite> content_, spacer_, mask_;
  std::shared_ptr<ScrollSetV> scrollBar_;
  std::vector<EventStorePrizeRecord*> records_;
  bool recordsTaken_ = false;
  std::vector<std::shared_ptr<EventStorePrize>> tiles_;
};

}  // namespace qf
