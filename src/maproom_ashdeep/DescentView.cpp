/*
 * Scrolls the descent's picture behind a fixed window, together with its markers and fog. All
 * three sit in shell, so moving that one sprite moves them together, and the mask cuts off what
 * lies outside V. Drags, mini map moves and eased jumps to a marker all end in the shell's
 * position, with fractions from 0 to 1 as the common measure between shell and mini map. Setup
 * must run first, as it measures V and creates the shell; Clear undoes it and gives up the shared
 * instance.
 */
#include "maproom_ashdeep/DescentView.hpp"

#include <algorithm>
#include <cmath>

#include "maproom/views/BaseMarkers.hpp"
#include "maproom/views/ShellEase.hpp"
#include "maproom_ashdeep/DescentLayer.hpp"
#include "maproom_ashdeep/DescentMonsterBase.hpp"
#include "maproom_ashdeep/MapView.hpp"
#include "platform/display/stage.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

// Keeps the one view alive between calls. getInstance creates it when absent, while existing may
// return null.
struct Single {
  std::shared_ptr<DescentView> view;
};
Single& single() { return GameContext::current().service<Single>(); }

// A share of a travel; a window as large as the map along that side has none to share.
double share(double offset, double travel) { return travel == 0 ? 0 : offset / travel; }

}  // namespace

std::shared_ptr<DescentView> DescentView::getInstance() {
  std::shared_ptr<DescentView>& v = single().view;
  if (!v) v = createBoundClip<DescentView>(kArt);
  return v;
}

std::shared_ptr<DescentView> DescentView::existing() { return single().view; }

// The inverse of scrollTo. With V.y 0, a window height of 500 and a map height of 1842, the travel
// is -1342, so a shell at -671 gives 0.5.
double DescentView::fractionX(double shellX) const { return share(shellX - V.x, V.width - _MAPSIZE.x); }
double DescentView::fractionY(double shellY) const { return share(shellY - V.y, V.height - _MAPSIZE.y); }

Point DescentView::clampToRange(Point p) const {
  // In a window 500 high at 0 over a map of 1842, y is held between -1342 and 0, so 40 becomes 0
  // and -1500 becomes -1342. The min keeps the lower bound from passing the upper one when the
  // window is larger than the map, a case std::clamp does not allow.
  return {std::clamp(p.x, std::min(V.x, V.x + V.width - _MAPSIZE.x), V.x),
          std::clamp(p.y, std::min(V.y, V.y + V.height - _MAPSIZE.y), V.y)};
}

void DescentView::Setup(const std::shared_ptr<DescentLayer>& board) {
  players = board;
  const auto mask = child<DisplayObject>("mask_mc");
  // Read in this view's coordinates before anything is added; the mask, scroll range and mini map
  // below all derive from it.
  V = mask->getBounds(this);
  std::weak_ptr<DescentView> weak = std::static_pointer_cast<DescentView>(shared_from_this());

  shell = std::make_shared<Sprite>();
  shell->setName("shell");
  addChild(shell);
  map_mc = uiLibrary().create<clips::LibraryClip>(kMapArt);
  shell->addChild(map_mc);
  maproom::registerObstructions(*map_mc);
  ImageCache::GetImageWithCallBack(
      kPicture,
      ImageCache::Plain([weak](const std::string&, const Picture& picture) {
        // The picture may arrive after the view has gone or been cleared, so the view is held
        // weakly and checked again, and an empty picture is ignored.
        auto self = weak.lock();
        if (!self || !self->map_mc || !picture) return;
        maproom::layBoardPicture(*self->map_mc, picture);
      }),
      true, kPicturePriority);

  mask_ = std::make_shared<Shape>();
  mask_->graphics().beginFill(0xFFFFFF);
  mask_->graphics().drawRect(V.x, V.y, V.width, V.height);
  mask_->graphics().endFill();
  addChild(mask_);
  shell->setMask(mask_);
  // The art's own mask only gave the measurements; the drawn rectangle does the clipping.
  mask->setVisible(false);
  if (players) {
    shell->addChild(players);
    down_ = players->addEventListener(maproom::BoardMarker::kDown, [](Event&) {});
    complete_ = players->addEventListener(DescentLayer::kComplete, [weak](Event&) {
      if (auto self = weak.lock()) self->firstData();
    });
  }
  shroud = uiLibrary().create<clips::LibraryClip>(kShroudArt);
  // The fog lies above the markers, so it must let the mouse through to them.
  shroud->setMouseEnabled(false);
  shroud->setMouseChildren(false);
  shroud->setPosition(kShroudStart.x, kShroudStart.y);
  shell->addChild(shroud);

  press_ = map_mc->addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto self = weak.lock()) self->pressMap();
  });
  scrollTo(0.5, 0.5);

  // The realm's minimap, on the descent's own art: the first map's is larger than the corner
  // it stands in, and its scale spreads the dots past its frame.
  miniMap = maproom_ashdeep::MiniMap::getInstance();
  miniMap->selectorSize = {kMiniSelector.x, kMiniSelector.y};
  miniMap->mapSize = {V.x, V.y, _MAPSIZE.x, _MAPSIZE.y};
  miniMap->setPosition(kMiniMapAt.x, kMiniMapAt.y);
  miniMap->Setup();
  // Fractions from the mini map go straight to scrollTo, which limits them to 0 to 1.
  miniMap->dragCallBack = [weak](double fx, double fy) {
    if (auto self = weak.lock()) self->scrollTo(fx, fy);
  };
  addChild(miniMap);
  if (players) {
    // Lets the board redraw the mini map's dots after each build; the board holds it only weakly.
    players->miniMap = miniMap;
    miniMap->drawPlayerAt({DescentLayer::kPlayerAt.x, DescentLayer::kPlayerAt.y});
  }
}

std::shared_ptr<DisplayObject> DescentView::startMarker() const {
  if (!players) return nullptr;
  // Early in the tutorial the first yard is shown whatever the target; with no target at all, the
  // player's own marker is used.
  if (TUTORIAL::_stage() < kTutorialStage && !players->basesWM.empty()) return players->basesWM.front();
  if (players->targetBase) return players->targetBase;
  return players->player;
}

void DescentView::firstData() {
  // Only the first build scrolls, so later rebuilds leave the map where the player moved it.
  if (gotFirstData) return;
  gotFirstData = true;
  scrollToMarker(startMarker());
}

void DescentView::onAdd() {
  if (!players) return;
  // Both branches are cast because the conditional needs one common pointer type.
  scrollToMarker(players->targetBase ? std::static_pointer_cast<DisplayObject>(players->targetBase)
                                     : std::static_pointer_cast<DisplayObject>(players->player));
}

void DescentView::scrollTo(double fx, double fy, bool free) {
  if (!shell) return;
  // A free call skips the limit; dragStep uses it for positions it has already worked out itself.
  if (!free) {
    fx = maproom::clamp01(fx);
    fy = maproom::clamp01(fy);
  }
  shell->setX(V.x + maproom::whole(fx * (V.width - _MAPSIZE.x)));
  shell->setY(V.y + maproom::whole(fy * (V.height - _MAPSIZE.y)));
}

void DescentView::followOnMiniMap() {
  if (miniMap && shell) miniMap->scrollTo(fractionX(shell->x()), fractionY(shell->y()));
}

void DescentView::scrollToMarker(const std::shared_ptr<DisplayObject>& marker) {
  if (!shell) return;
  Point target{0, 0};
  // Puts the marker in the middle of the window, shifted by kAboveMarker. In a window 700 wide at
  // 0, a marker at x 550 asks for a shell x of -200. Without a marker the target is 0, 0 before
  // limiting.
  if (marker)
    target = {maproom::whole(-(marker->x() - V.x) + V.width / 2),
              maproom::whole(-(marker->y() - V.y) + V.height / 2 - kAboveMarker)};
  target = clampToRange(target);
  std::weak_ptr<DescentView> weak = std::static_pointer_cast<DescentView>(shared_from_this());
  maproom::easeShellTo(shell, target, kScrollSeconds, tweens_, [weak] {
    if (auto self = weak.lock()) self->followOnMiniMap();
  });
}

void DescentView::pressMap() {
  if (!shell) return;
  // A running ease would keep pulling the shell away from the drag.
  GLOBAL::tweener().killTweensOf(shell.get());
  const Point mouse = maproom::stageMouse();
  // The grip stays fixed for the whole drag: mouse 300 and shell -200 give 500, so moving the
  // mouse to 320 asks for -180.
  grab_ = {mouse.x - shell->x(), mouse.y - shell->y()};
  std::weak_ptr<DescentView> weak = std::static_pointer_cast<DescentView>(shared_from_this());
  drag_.start(shared_from_this(), [weak] {
    if (auto self = weak.lock()) self->dragStep();
  });
}

void DescentView::dragStep() {
  if (!shell) return;
  const Point mouse = maproom::stageMouse();
  const Point wanted = clampToRange({maproom::whole(mouse.x - grab_.x), maproom::whole(mouse.y - grab_.y)});
  // Each step covers only the share throwDrag of the remaining distance, so the shell trails the
  // mouse: a share of 0.25 would close a gap of 100 by 25.
  const double x = shell->x() + throwDrag * (wanted.x - shell->x());
  const double y = shell->y() + throwDrag * (wanted.y - shell->y());
  const double fx = fractionX(x), fy = fractionY(y);
  if (miniMap) miniMap->scrollTo(fx, fy);
  scrollTo(fx, fy, true);
}

void DescentView::Clear() {
  // The drag and the tweens stop first, since both still move the shell that is taken apart below.
  drag_.stop();
  if (shell) GLOBAL::tweener().killTweensOf(shell.get());
  tweens_.clear();
  if (map_mc && press_) map_mc->removeEventListener(press_);
  press_ = {};
  for (const auto& part : {std::static_pointer_cast<DisplayObject>(shroud), std::static_pointer_cast<DisplayObject>(map_mc)})
    if (part) part->removeFromParent();
  if (shell) shell->removeFromParent();
  if (miniMap) {
    miniMap->removeFromParent();
    miniMap->Clear();
  }
  miniMap.reset();
  if (players) {
    // The listeners go while players is still held, because their ids are useless without it.
    if (complete_) players->removeEventListener(complete_);
    if (down_) players->removeEventListener(down_);
    players->Clear();
    players->removeFromParent();
  }
  complete_ = down_ = {};
  players.reset();
  // A newer view registered in the meantime is left in place. This stays last because it may
  // release a reference that keeps this view alive.
  if (single().view.get() == this) single().view.reset();
}

}  // namespace qf
