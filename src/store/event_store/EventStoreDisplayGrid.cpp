/*
 * Lays prize tiles out in rows inside a masked, scrollable sprite. create builds the content, mask
 * and scroll bar once; Populate then fills the content with tiles and resizes the scroll range,
 * and Clear takes the tiles out again. The prize records are kept between fills, so only the tiles
 * are made anew.
 */
#include "store/event_store/EventStoreDisplayGrid.hpp"

#include <algorithm>

#include "store/event_store/EventStorePrize.hpp"
#include "store/event_store/EventStorePrizeData.hpp"
#include "ui/ScrollSet.hpp"

namespace qf {

namespace {

std::shared_ptr<Sprite> clearSquare(double width, double height) {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(0xFFFFFF, EventStoreDisplayGrid::kClearAlpha);
  s->graphics().drawRect(0, 0, width, height);
  s->graphics().endFill();
  return s;
}

}  // namespace

const std::vector<std::pair<std::string, int>>& EventStoreDisplayGrid::offeredPrizes() {
  // The order here is the order of the tiles, and each number is the cost Populate writes into the
  // prize's record.
  static const std::vector<std::pair<std::string, int>> list{
      {"prize_rezghul", 999},          {"prize_gold_totem", 9999},       {"prize_black_totem", 999},
      {"prize_spurtz_cannon_1", 9999}, {"prize_spurtz_cannon_2", 999},   {"prize_spurtz_cannon_bd", 9999},
      {"prize_unlock_vorg", 999},      {"prize_unlock_slimeattikus", 9999}, {"prize_vavevi", 999},
      {"prize_vavevi_ability_1", 9999}, {"prize_vavevi_ability_2", 999},
  };
  return list;
}

std::shared_ptr<EventStoreDisplayGrid> EventStoreDisplayGrid::create(double width, double height) {
  auto grid = std::make_shared<EventStoreDisplayGrid>();
  grid->build(width, height);
  return grid;
}

void EventStoreDisplayGrid::build(double width, double height) {
  content_ = std::make_shared<Sprite>();
  addChild(content_);
  // The spacer is a square of one pixel's width that the fill stretches to the content's height.
  spacer_ = clearSquare(1, 1);
  content_->addChild(spacer_);
  // Our renderer takes a mask's alpha as its coverage, so the mask is opaque; it is never drawn.
  mask_ = std::make_shared<Sprite>();
  mask_->graphics().beginFill(0xFFFFFF, 1);
  mask_->graphics().drawRect(0, 0, width, height);
  mask_->graphics().endFill();
  mask_->setMouseEnabled(false);
  addChild(mask_);
  content_->setMask(mask_);
  scrollBar_ = ScrollSetV::create(content_, mask_, true);
  scrollBar_->setX(width - ScrollBarBase::kBarWidth);
  addChild(scrollBar_);
}

void EventStoreDisplayGrid::Populate() {
  // Runs on the first fill only. An id without a record is skipped and leaves no gap in the grid;
  // it is not looked up again later.
  if (!recordsTaken_) {
    recordsTaken_ = true;
    for (const auto& [id, cost] : offeredPrizes()) {
      EventStorePrizeRecord* record = EventStorePrizeData::FindEventStorePrizeData(id);
      if (!record) continue;
      record->xpcost = cost;
      records_.push_back(record);
    }
  }
  double x = X_BUFFER, y = Y_BUFFER, bottom = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    auto tile = EventStorePrize::create(*records_[i]);
    tile->setPosition(x, y);
    content_->addChild(tile);
    tiles_.push_back(tile);
    bottom = std::max(bottom, y + tile->height());
    // After a full row, x returns to the left margin and y moves down by the height of the row's
    // last tile, so the rows rely on tiles of equal height.
    if ((i + 1) % MAX_ITEMS_PER_ROW == 0) {
      x = X_BUFFER;
      y += tile->height() + Y_BUFFER;
    } else {
      x += tile->width() + X_BUFFER;
    }
  }
  // The spacer gives the content its full height, including the lower margin, so it must be set
  // before the scroll bar measures again.
  spacer_->setHeight(bottom + Y_BUFFER);
  scrollBar_->checkResize();
}

// Call this before filling again: Populate appends, and without it a second set of tiles would lie
// over the first. The records stay, ready for the next fill.
void EventStoreDisplayGrid::Clear() {
  for (const auto& tile : tiles_) {
    tile->removeFromParent();
    tile->Destroy();
  }
  tiles_.clear();
}

}  // namespace qf
