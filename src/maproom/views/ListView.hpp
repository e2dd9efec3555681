#pragma once
// The table view of the neighbour map, as far as the shell needs it: one row per base record
// once a reply has been merged, in the sort the player last chose.
// Its rows, sorting, paging and buttons come with the view's own step.
#include <memory>
#include <vector>

#include "maproom/model/BaseObject.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"

namespace qf::maproom {

class PlayerLayer;

class ListView : public Sprite {
 public:
  ~ListView() override;
  void Setup(const std::shared_ptr<PlayerLayer>& layer);
  void Clear();
  const std::vector<model::BaseObjectPtr>& rows() const { return rows_; }
  int sort = 3;
  bool reversed = false;

 private:
  std::weak_ptr<PlayerLayer> layer_;
  ListenerId merged_;
  std::vector<model::BaseObjectPtr> rows_;
};

}  // namespace qf::maproom
