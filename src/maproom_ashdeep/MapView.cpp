/*
 * Keeps one live minimap and one live view per game context and sets up the realm's board for the
 * shared map view to show. Each getInstance makes its object on first use and stores it; existing
 * reads the same slot without making anything. The view takes its minimap from that slot, and each
 * Clear empties the slot, so the next getInstance starts afresh with the descent's progress read
 * again.
 */
#include "maproom_ashdeep/MapView.hpp"

#include <algorithm>
#include <cmath>

#include "maproom/PlayerLayer.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom_ashdeep/BaseObject.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "shell/GameContext.hpp"
#include "ui/UiLibrary.hpp"

namespace qf::maproom_ashdeep {

namespace {

struct Singles {
  std::shared_ptr<MapView> view;
  std::shared_ptr<MiniMap> mini;
};
Singles& singles() { return GameContext::current().service<Singles>(); }

}  // namespace

// --- the minimap ---

std::shared_ptr<MiniMap> MiniMap::getInstance() {
  // A reference into the service, so the assignment below fills the shared slot itself.
  std::shared_ptr<MiniMap>& m = singles().mini;
  if (!m) m = createBoundClip<MiniMap>(MAPROOM_DESCENT::DescentPassed() ? kAshdeepArt : kDescentArt);
  return m;
}

std::shared_ptr<MiniMap> MiniMap::existing() { return singles().mini; }

// Level 3 reads index 2 and gives 45; level 0 is held to index 0 (25) and level 12 to index 6
// (190).
double MiniMap::fogAt(int descentLevel) {
  const int last = static_cast<int>(fowCoordMap.size()) - 1;
  return fowCoordMap[static_cast<std::size_t>(std::clamp(descentLevel - 1, 0, last))];
}

void MiniMap::setup() {
  maproom::MiniMap::setup();
  fog_ = findChild<DisplayObject>("fow_mc");
}

void MiniMap::Setup() {
  maproom::MiniMap::Setup();
  // Art without a fog clip, or without a picture to measure, ends here with no mask made.
  if (!fog_ || !background()) return;
  fog_->setY(fogAt(MAPROOM_DESCENT::_descentLvl()));
  // The fog shows only over the small picture, however low it stands.
  if (!fogMask_) {
    fogMask_ = std::make_shared<Shape>();
    addChild(fogMask_);
    fog_->setMask(fogMask_);
  }
  Graphics& g = fogMask_->graphics();
  // The mask is made once but redrawn on every Setup; without the clear, old rectangles would pile
  // up and widen what the fog may cover.
  g.clear();
  g.beginFill(0xFFFFFF);
  g.drawRect(background()->x(), background()->y(), background()->width(), background()->height());
  g.endFill();
}

bool MiniMap::showsTribeDot(const BoardMarker& marker) const {
  if (MAPROOM_DESCENT::DescentPassed()) return true;
  // The descent's board: only the bases still ahead of the player.
  const auto record = std::dynamic_pointer_cast<BaseObject>(marker.data);
  // A marker whose record is not of this realm's kind gets no dot. Both bounds are inclusive: id
  // 201 and a base on the player's current level still count.
  return record && record->destroyed == 0 && record->baseid.Get() >= kFirstDescentBase &&
         record->level.Get() >= MAPROOM_DESCENT::DescentLevel();
}

void MiniMap::Clear() {
  maproom::MiniMap::Clear();
  // An instance that is no longer the live one must not empty the slot of its successor.
  if (singles().mini.get() == this) singles().mini.reset();
}

// --- the view ---

std::shared_ptr<MapView> MapView::getInstance() {
  std::shared_ptr<MapView>& v = singles().view;
  if (!v) v = createBoundClip<MapView>(kArt);
  return v;
}

std::shared_ptr<MapView> MapView::existing() { return singles().view; }

MapView::MapView() {
  board_.width = kWidth;
  board_.height = kHeight;
  board_.mapArt = kMapArt;
  board_.picture = kPicture;
  board_.layerWidthFrom = 260;
  board_.layerHeightFrom = 200;
  board_.miniViewport = {700, 560};
  board_.miniMapAt = Point{560, 8};
  board_.mouseStage = 0;  // the realm's drag is never held back
  board_.pictureInGround = false;
}

void MapView::onAdd() { scrollToBase(players ? players->player : nullptr); }

std::shared_ptr<maproom::MiniMap> MapView::takeMiniMap() const { return MiniMap::getInstance(); }

// With the view at 0 and 700 wide, a marker at x 740 gives -740 + 350 = -390, which brings it to
// the middle. No marker gives the board's left edge.
Point MapView::scrollTarget(const std::shared_ptr<BoardMarker>& marker) const {
  if (!marker) return {0, -kAboveMarker};
  // Cut to whole numbers first, then raised.
  return {std::trunc(-(marker->x() - view.x) + view.width * 0.5),
          std::trunc(-(marker->y() - view.y) + view.height * 0.5) - kAboveMarker};
}

void MapView::Clear() {
  takeDown();
  // Stays last: the slot may hold the final reference to this view, so no member may be touched
  // after it.
  if (singles().view.get() == this) singles().view.reset();
}

}  // namespace qf::maproom_ashdeep
