/*
 * Runs the scrolling neighbour board and the small map over it, which steer one another through
 * fractions of the scroll range. A drag on either is driven by frame events: the small map reports
 * its fractions through a callback, and the board passes its own by a direct call. Jumps to a base
 * ease the board's shell to a clamped position. Panels tied to markers sit in a layer above both
 * and are placed again on each frame. Setup builds all this, and Clear stops the drags and tweens,
 * takes the parts down and gives up the shared instance.
 */
#include "maproom/views/MapView.hpp"

#include <algorithm>
#include <cmath>

#include "maproom/Obstruction.hpp"
#include "maproom/PlayerLayer.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom/views/Ring.hpp"
#include "maproom/views/ShellEase.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/stage.hpp"
#include "platform/fx/display_filters.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "ui/UiLibrary.hpp"

namespace qf::maproom {

namespace {

// Held as a service of the current game context, so the two shared instances belong to that
// context and not to the process.
struct Singles {
  std::shared_ptr<MapView> view;
  std::shared_ptr<MiniMap> mini;
};
Singles& singles() { return GameContext::current().service<Singles>(); }

bool mouseAllowed(int from) { return TUTORIAL::_stage() >= from; }

// A share of a scroll range; a range of nothing (a board no larger than its view) gives 0.
double fraction(double part, double range) { return range == 0 ? 0 : part / range; }

}  // namespace

// Cut toward zero, as the runtime's int(); a product meant to be whole that picked up float
// noise (a fraction times the travel it was made from) keeps its whole value.
double whole(double v) {
  // A non-finite value becomes 0. Otherwise 2.7 gives 2 and -2.7 gives -2, while -649.99999999 is
  // within 1e-7 of a whole number and gives -650 instead of -649.
  if (!std::isfinite(v)) return 0;
  const double nearest = std::round(v);
  return std::abs(v - nearest) < 1e-7 ? nearest : std::trunc(v);
}

// NaN is tested first because std::clamp would hand it straight back; it counts as 0, the left or
// top end.
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

Point stageMouse() {
  const StagePtr& stage = GLOBAL::stage();
  return stage ? Point{stage->stageMouseX(), stage->stageMouseY()} : Point{};
}

// Child 0 is the ground and is skipped. The other children give their bounds in board coordinates
// and are then hidden, so they serve as shapes without being drawn. The register is emptied first,
// which keeps a former board's areas out of this one.
void registerObstructions(clips::LibraryClip& board) {
  Obstruction::Clear();
  for (int i = 1; i < board.numChildren(); ++i) {
    const DisplayObjectPtr area = board.getChildAt(i);
    Obstruction::Register(area->getBounds(&board));
    area->setVisible(false);
  }
}

// The picture goes inside the ground when that is a container. Otherwise it goes in at index 1,
// directly above the ground and below the parts that follow.
void layBoardPicture(clips::LibraryClip& board, const Picture& picture) {
  auto bitmap = std::make_shared<Bitmap>(picture);
  if (auto ground = std::dynamic_pointer_cast<DisplayObjectContainer>(board.getChildAt(0)))
    ground->addChild(bitmap);
  else
    board.addChildAt(bitmap, 1);
}

// Stopping first means a second start replaces the running drag instead of adding another pair of
// listeners. The step runs on each frame of the owner until the mouse is released; listening on
// the stage catches a release that happens away from the owner. That listener holds a bare this,
// so stop must run before the drag object goes away.
void FrameDrag::start(const std::shared_ptr<DisplayObject>& owner, std::function<void()> step) {
  stop();
  running_ = true;
  owner_ = owner;
  frame_ = owner->addEventListener(events::kEnterFrame, [step](Event&) { step(); });
  if (const StagePtr& stage = GLOBAL::stage()) {
    stage_ = stage;
    release_ = stage->addEventListener(events::kMouseUp, [this](Event&) { stop(); });
  }
}

// May be called when nothing is running: the weak handles and listener ids are checked before use
// and emptied afterwards. Owner and stage are held weakly, so a drag keeps neither alive.
void FrameDrag::stop() {
  running_ = false;
  if (auto owner = owner_.lock(); owner && frame_) owner->removeEventListener(frame_);
  if (auto stage = stage_.lock(); stage && release_) stage->removeEventListener(release_);
  owner_.reset();
  stage_.reset();
  frame_ = release_ = {};
}

// --- the mini map ---

std::shared_ptr<MiniMap> MiniMap::getInstance() {
  std::shared_ptr<MiniMap>& m = singles().mini;
  if (!m) m = createBoundClip<MiniMap>(kArt);
  return m;
}

// Unlike getInstance, this never builds the mini map, so the result may be null.
std::shared_ptr<MiniMap> MiniMap::existing() { return singles().mini; }

void MiniMap::setup() { background_ = child<clips::LibraryClip>("background_mc"); }

bool MiniMap::acceptsMouse() const { return mouseAllowed(kMouseStage); }

// Mini map pixels per board unit, taken from the widths and used for both axes. A background 200
// wide for a board 2000 wide gives 0.1. mapSize has to be set before anything here is drawn.
double MiniMap::scale() const { return background_->width() / mapSize.width; }
// The rectangle's left edge can move by the background's width less its own, so fraction 1 puts
// its right edge on the background's right edge.
double MiniMap::travelX() const { return background_->width() - selector->width(); }
double MiniMap::travelY() const { return background_->height() - selector->height(); }

void MiniMap::Setup() {
  if (!background_) return;
  const double s = scale();
  // Layers of an earlier Setup are taken off before new ones are made, so a repeat does not pile
  // them up. The order of the list is the stacking order, with the rectangle on top.
  for (SpritePtr* layer : {&neighbourDots, &tribeDots, &playerDot, &rings, &selector}) {
    if (*layer) (*layer)->removeFromParent();
    *layer = std::make_shared<Sprite>();
    addChild(*layer);
  }
  // Only the rectangle and the picture under it take the mouse.
  for (const SpritePtr& layer : {neighbourDots, tribeDots, playerDot, rings}) {
    layer->setMouseEnabled(false);
    layer->setMouseChildren(false);
  }
  fx::setCacheAsBitmap(*neighbourDots, true);
  fx::setCacheAsBitmap(*tribeDots, true);
  Graphics& g = selector->graphics();
  g.lineStyle(1, 0xFFFFFF);
  g.beginFill(0xFFFFFF, 0.5);
  g.drawRect(0, 0, selectorSize.x * s, selectorSize.y * s);
  g.endFill();
  selector->setButtonMode(true);
  selector->setUseHandCursor(true);
  selector->setPosition(background_->x(), background_->y());

  std::weak_ptr<MiniMap> weak = std::static_pointer_cast<MiniMap>(shared_from_this());
  // The background outlives a repeated Setup, so its old click listeners must go or one click
  // would be handled twice. The rectangle is a new sprite each time and needs no such step.
  background_->removeEventListeners(events::kClick);
  background_->addEventListener(events::kClick, [weak](Event& e) {
    auto* m = dynamic_cast<MouseEvent*>(&e);
    if (auto self = weak.lock(); self && m) self->clickBackground(*m);
  });
  selector->addEventListener(events::kMouseDown, [weak](Event& e) {
    auto* m = dynamic_cast<MouseEvent*>(&e);
    if (auto self = weak.lock(); self && m) self->pressSelector(*m);
  });
}

void MiniMap::drawPlayerAt(Point board) {
  if (!playerDot) return;
  const double s = scale();
  Graphics& g = playerDot->graphics();
  g.clear();
  g.beginFill(kPlayerColour);
  g.drawEllipse(board.x * s, board.y * s, kPlayerDotSize, kPlayerDotSize);
  g.endFill();
}

// Redraws both dot layers from scratch. The dot list is rebuilt alongside, neighbours first and
// then the tribes that pass showsTribeDot. Neighbour markers are used without a null check, so
// that list must hold none; null tribe markers are skipped.
void MiniMap::Update(const std::vector<std::shared_ptr<BoardMarker>>& foreign,
                     const std::vector<std::shared_ptr<BoardMarker>>& tribes) {
  dots_.clear();
  if (!neighbourDots) return;
  const double s = scale();
  auto draw = [&](Sprite& layer, const std::vector<std::shared_ptr<BoardMarker>>& markers, bool tribe) {
    Graphics& g = layer.graphics();
    g.clear();
    for (const auto& m : markers) {
      const std::uint32_t colour =
          tribe ? kTribeColour : (m->data && m->data->friend_.Get() == 1 ? kFriendColour : kNeighbourColour);
      const Point at{m->x() * s - kDotShift, m->y() * s - kDotShift};
      g.beginFill(colour);
      g.drawRect(at.x, at.y, kDotSize, kDotSize);
      g.endFill();
      dots_.push_back({at, colour});
    }
    // The layer is cached as a bitmap, so it has to be told that its drawing changed.
    fx::invalidateCache(layer);
  };
  draw(*neighbourDots, foreign, false);
  std::vector<std::shared_ptr<BoardMarker>> shown;
  for (const auto& m : tribes)
    if (m && showsTribeDot(*m)) shown.push_back(m);
  draw(*tribeDots, shown, true);
}

// Moves the rectangle without calling dragCallBack. The board can therefore report its own
// scrolling here without being sent round in a loop.
void MiniMap::scrollTo(double fractionX, double fractionY) {
  pctX = clamp01(fractionX);
  pctY = clamp01(fractionY);
  if (!selector) return;
  selector->setPosition(background_->x() + pctX * travelX(), background_->y() + pctY * travelY());
}

void MiniMap::highlightBase(const std::shared_ptr<BoardMarker>& marker) {
  if (!marker || !rings) return;
  const double s = scale();
  const bool isFriend = marker->data && marker->data->friend_.Get() == 1;
  Ring::MakeRings(3, 1.5, rings, whole(marker->x() * s - 0.5), whole(marker->y() * s - 0.5), 40, 1, 3,
                  isFriend ? kFriendColour : kNeighbourColour);
}

void MiniMap::showBoard(const Picture& picture) {
  if (auto slot = background_->findChild<clips::ImageSlot>("mcPicture"); slot && picture) slot->setPicture(picture, true);
}

// A click at three quarters of the background's width asks for fraction 0.75. The tween changes
// pctX and pctY themselves, and each update moves the rectangle and passes the pair on, so the
// board glides along with it.
void MiniMap::clickBackground(MouseEvent& e) {
  if (!acceptsMouse() || !selector) return;
  const Point at = background_->globalToLocal({e.stageX, e.stageY});
  const double toX = fraction(at.x, background_->width()), toY = fraction(at.y, background_->height());
  std::weak_ptr<MiniMap> weak = std::static_pointer_cast<MiniMap>(shared_from_this());
  fx::TweenOptions o;
  o.scope = &tweens_;
  // Held weakly, so the callback does not keep the mini map alive.
  o.onUpdate = [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->scrollTo(self->pctX, self->pctY);
    if (self->dragCallBack) self->dragCallBack(self->pctX, self->pctY);
  };
  GLOBAL::tweener().to(fx::TweenTarget(std::static_pointer_cast<MiniMap>(shared_from_this())), kClickSeconds,
                       {fx::prop(pctX, "pctX", toX), fx::prop(pctY, "pctY", toY)}, o);
}

void MiniMap::pressSelector(MouseEvent&) {
  if (!acceptsMouse() || drag_.running()) return;
  // The distance from pointer to rectangle at the press; adding it back on each step stops the
  // rectangle from jumping its corner to the pointer.
  grab_ = {selector->x() - mouseX(), selector->y() - mouseY()};
  std::weak_ptr<MiniMap> weak = std::static_pointer_cast<MiniMap>(shared_from_this());
  drag_.start(shared_from_this(), [weak] {
    if (auto self = weak.lock()) self->dragStep();
  });
}

void MiniMap::dragStep() {
  const double left = background_->x(), top = background_->y();
  // The rectangle may overrun its travel by a pixel; the map view clamps what it is given.
  const double x = std::clamp(mouseX() + grab_.x, left, left + travelX() + 1);
  const double y = std::clamp(mouseY() + grab_.y, top, top + travelY() + 1);
  selector->setPosition(x, y);
  pctX = fraction(x, travelX());
  pctY = fraction(y, travelY());
  if (dragCallBack) dragCallBack(pctX, pctY);
}

// Ends the drag and the click tween before the callback is dropped. The shared handle is let go
// last, since it may be the final owner of this object.
void MiniMap::Clear() {
  drag_.stop();
  tweens_.clear();
  dots_.clear();
  dragCallBack = nullptr;
  if (singles().mini.get() == this) singles().mini.reset();
}

// --- the map view ---

std::shared_ptr<MapView> MapView::getInstance() {
  std::shared_ptr<MapView>& v = singles().view;
  if (!v) v = createBoundClip<MapView>(kArt);
  return v;
}

std::shared_ptr<MapView> MapView::existing() { return singles().view; }

void MapView::setup() {}

// Builds the board in a fixed order: view bounds, shell, art, picture request, player layer, mini
// map, panels. The order of adding is also the drawing order, which leaves the mini map above the
// board and the panels above both.
void MapView::Setup(const std::shared_ptr<PlayerLayer>& layer) {
  players = layer;
  const auto mask = child<DisplayObject>("mask_mc");
  view = mask->getBounds(this);
  // The range of positions for the shell's corner. With a view 700 wide at x 0 and a board 2000
  // wide, x runs from -1300 (right edge shown) to 0 (left edge shown).
  hardBounds = {view.x + view.width - board_.width, view.y + view.height - board_.height, board_.width - view.width,
                board_.height - view.height};

  shell = std::make_shared<Sprite>();
  shell->setName("shell");
  shellMask_ = std::make_shared<Shape>();
  shellMask_->graphics().beginFill(0xFFFFFF);
  shellMask_->graphics().drawRect(0, 0, kMaskWidth, kMaskHeight);
  shellMask_->graphics().endFill();

  // Every part of the board's art after the picture marks ground no yard may stand on.
  map_mc = uiLibrary().create<clips::LibraryClip>(board_.mapArt);
  // Must come before the picture is requested. A cached picture is added at once and would
  // otherwise be registered as an obstruction and hidden.
  registerObstructions(*map_mc);
  std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
  // The callback may come late, so it holds the view weakly and gives up if the view or its board
  // art is gone.
  ImageCache::GetImageWithCallBack(
      board_.picture,
      ImageCache::Plain([weak](const std::string&, const Picture& picture) {
        auto self = weak.lock();
        if (!self || !self->map_mc || !picture) return;
        if (self->board_.pictureInGround)
          layBoardPicture(*self->map_mc, picture);
        else
          self->map_mc->addChild(std::make_shared<Bitmap>(picture));
        // A picture already in the cache arrives at once, before the mini map below is made.
        self->boardPicture_ = picture;
        if (self->miniMap) self->miniMap->showBoard(picture);
      }),
      true, kBoardPicturePriority);

  map = std::make_shared<Sprite>();
  map->setName("map");
  map->addChild(map_mc);
  shell->addChild(map);
  addChild(shell);
  addChild(shellMask_);
  shell->setMask(shellMask_);
  mask->setVisible(false);

  if (players) {
    players->mapWidth = std::abs(board_.layerWidthFrom - board_.width);
    players->mapHeight = std::abs(board_.layerHeightFrom - board_.height);
    complete_ = players->addEventListener(PlayerLayer::kComplete, [weak](Event&) {
      if (auto self = weak.lock()) self->firstData();
    });
    shell->addChild(players);
  }
  press_ = map->addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto self = weak.lock()) self->pressBoard();
  });
  // Starts at the middle of the board. The mini map does not exist yet, so this moves the shell
  // alone.
  scrollTo(0.5, 0.5);

  miniMap = takeMiniMap();
  // Both sizes have to be in place before the mini map's Setup, which scales its rectangle by
  // them.
  miniMap->selectorSize = board_.miniViewport;
  miniMap->mapSize = {view.x, view.y, board_.width, board_.height};
  if (board_.miniMapAt)
    miniMap->setPosition(board_.miniMapAt->x, board_.miniMapAt->y);
  else if (miniMap->background())
    miniMap->setPosition(view.x + view.width - miniMap->background()->width() - kMiniMapInset, view.y + kMiniMapInset);
  miniMap->Setup();
  if (boardPicture_) miniMap->showBoard(boardPicture_);
  miniMap->dragCallBack = [weak](double fx, double fy) {
    if (auto self = weak.lock()) self->scrollTo(fx, fy);
  };
  addChild(miniMap);
  panels_ = std::make_shared<Sprite>();
  panels_->setName("panels");
  addChild(panels_);
  if (players) {
    players->miniMap = miniMap;
    if (players->player) miniMap->drawPlayerAt({players->player->x(), players->player->y()});
  }
}

// Later complete events are ignored, so a refresh of the data does not pull the board away from
// where the player has scrolled it.
void MapView::firstData() {
  if (gotFirstData) return;
  gotFirstData = true;
  scrollToBase(startBase());
}

void MapView::onAdd() { scrollToBase(startBase()); }

// Before kTutorialStage the view opens on the first tribe base, afterwards on the player's own.
// The result is null without a player layer or, in the early stages, without tribes.
std::shared_ptr<BoardMarker> MapView::startBase() const {
  if (!players) return nullptr;
  if (TUTORIAL::_stage() < kTutorialStage) return players->basesWM.empty() ? nullptr : players->basesWM.front();
  return players->player;
}

// The range is view size less board size and so is negative for a larger board: with 700 and 2000,
// fraction 0.5 gives -650. The offset is cut to whole pixels. The board's drag passes unclamped,
// as it already steers toward a clamped target.
void MapView::scrollTo(double fractionX, double fractionY, bool unclamped) {
  if (!shell) return;
  if (!unclamped) {
    fractionX = clamp01(fractionX);
    fractionY = clamp01(fractionY);
  }
  shell->setX(view.x + whole(fractionX * (view.width - board_.width)));
  shell->setY(view.y + whole(fractionY * (view.height - board_.height)));
}

// Searches neighbours only, not tribes, and stops at the first match; an unknown id leaves the
// board where it is.
void MapView::scrollToBaseId(std::int64_t baseid) {
  if (!players) return;
  for (const auto& m : players->basesForeign)
    if (m->data && m->data->baseid.Get() == baseid) return scrollToBase(m);
}

Point MapView::clampToBounds(Point p) const {
  return {std::clamp(p.x, hardBounds.x, hardBounds.right()), std::clamp(p.y, hardBounds.y, hardBounds.bottom())};
}

// Reverses the sum in scrollTo: an offset of -650 over a range of -1300 gives 0.5. Both ranges are
// negative or zero, so the fractions come out positive.
void MapView::followOnMiniMap() {
  if (!miniMap || !shell) return;
  miniMap->scrollTo(fraction(shell->x() - view.x, view.width - board_.width),
                    fraction(shell->y() - view.y, view.height - board_.height));
}

std::shared_ptr<MiniMap> MapView::takeMiniMap() const { return MiniMap::getInstance(); }

// The shell offset that brings a marker to the middle of the view, shifted by kAboveMarker
// vertically. In a view 700 wide at x 0, a marker at x 900 gives 350 - 900 = -550. The result may
// lie outside the board's range, so scrollToBase clamps it.
Point MapView::scrollTarget(const std::shared_ptr<BoardMarker>& marker) const {
  if (!marker) return {0, -kAboveMarker};
  return {whole(view.x + view.width / 2 - marker->x()), whole(view.y + view.height / 2 - marker->y() - kAboveMarker)};
}

void MapView::scrollToBase(const std::shared_ptr<BoardMarker>& marker) {
  if (!shell) return;
  const Point target = clampToBounds(scrollTarget(marker));
  // Rings are drawn for neighbours alone; for a tribe, the player's own base or a null marker the
  // cast fails and the board just scrolls.
  if (miniMap && std::dynamic_pointer_cast<ForeignBase>(marker)) miniMap->highlightBase(marker);
  std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
  easeShellTo(shell, target, kScrollSeconds, tweens_, [weak] {
    if (auto self = weak.lock()) self->followOnMiniMap();
  });
}

bool MapView::scrolling() const { return shell && GLOBAL::tweener().isTweening(shell.get()); }

void MapView::pressBoard() {
  // Done before the checks below, so a press halts a running glide even at a stage where dragging
  // is not yet allowed.
  if (shell) GLOBAL::tweener().killTweensOf(shell.get());
  if (!mouseAllowed(board_.mouseStage) || drag_.running() || !shell) return;
  const Point mouse = stageMouse();
  grab_ = {mouse.x - shell->x(), mouse.y - shell->y()};
  std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
  drag_.start(shared_from_this(), [weak] {
    if (auto self = weak.lock()) self->dragStep();
  });
}

// Each frame covers the share kDragEase of the distance left to the clamped target, so the board
// trails the pointer smoothly. The new place is turned into fractions, which move the mini map's
// rectangle and the shell from the same numbers.
void MapView::dragStep() {
  if (!shell) return;
  const Point mouse = stageMouse();
  const Point target = clampToBounds({whole(mouse.x - grab_.x), whole(mouse.y - grab_.y)});
  const double x = shell->x() + kDragEase * (target.x - shell->x());
  const double y = shell->y() + kDragEase * (target.y - shell->y());
  const double fx = fraction(x - view.x, view.width - board_.width),
               fy = fraction(y - view.y, view.height - board_.height);
  if (miniMap) miniMap->scrollTo(fx, fy);
  scrollTo(fx, fy, true);
}

// Starts at the parent, so a map view passed in does not find itself. The result is null for an
// object outside a map view.
MapView* MapView::around(const DisplayObject& o) {
  for (DisplayObject* p = o.parent(); p; p = p->parent())
    if (auto* view = dynamic_cast<MapView*>(p)) return view;
  return nullptr;
}

void MapView::showPanel(const std::shared_ptr<BoardMarker>& marker, const DisplayObjectPtr& panel, Point at) {
  if (!panels_ || !marker || !panel) return;
  // Removes an earlier entry for the same panel, so showing it again moves it to the new marker
  // instead of listing it twice.
  dropPanel(*panel);
  // The holder follows the marker while the panel keeps its own x and y inside it, so a slide of
  // the panel and the placing on each frame do not overwrite each other.
  auto holder = std::make_shared<Sprite>();
  holder->addChild(panel);
  panel->setPosition(0, 0);
  panels_->addChild(holder);
  panelList_.push_back({marker, panel, holder, at});
  placePanels();
  if (!panelFrame_) {
    std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
    panelFrame_ = panels_->addEventListener(events::kEnterFrame, [weak](Event&) {
      if (auto self = weak.lock()) self->placePanels();
    });
  }
}

void MapView::dropPanel(const DisplayObject& panel) {
  for (auto it = panelList_.begin(); it != panelList_.end();) {
    if (it->panel.lock().get() == &panel) {
      // A panel that has since been given another parent is left there; only its empty holder is
      // removed.
      if (panel.parent() == it->holder.get()) it->holder->removeChild(&panel);
      it->holder->removeFromParent();
      it = panelList_.erase(it);
    } else {
      ++it;
    }
  }
}

void MapView::placePanels() {
  for (auto it = panelList_.begin(); it != panelList_.end();) {
    const auto marker = it->marker.lock();
    const auto panel = it->panel.lock();
    // An entry ends when its marker or panel is gone, the panel has moved to another parent, or
    // the marker is off the stage. This way a panel closed elsewhere needs no call to dropPanel.
    if (!marker || !panel || panel->parent() != it->holder.get() || !marker->onStage()) {
      if (panel && panel->parent() == it->holder.get()) panel->removeFromParent();
      it->holder->removeFromParent();
      it = panelList_.erase(it);
      continue;
    }
    Point p = panels_->globalToLocal(marker->localToGlobal(it->at));
    // Its extent at rest (the entry slides it in from the left of its place).
    const Rect own = panel->getBounds(panel.get());
    // Keeps the whole panel in view: one 200 wide with its left edge at 0, in a view from 0 to
    // 700, stops at 500. When the panel is larger than the view, std::max keeps the upper limit
    // from falling below the lower, and the left or top edge stays visible.
    p.x = std::clamp(p.x, view.x - own.x, std::max(view.x - own.x, view.right() - own.right()));
    p.y = std::clamp(p.y, view.y - own.y, std::max(view.y - own.y, view.bottom() - own.bottom()));
    it->holder->setPosition(std::round(p.x), std::round(p.y));
    ++it;
  }
}

// The shared handle is released after the teardown, as it may be the last owner, and only when it
// still points at this view.
void MapView::Clear() {
  takeDown();
  if (singles().view.get() == this) singles().view.reset();
}

// Drags and tweens stop first, so no step moves parts that are being removed. Members that hold
// listeners or children are emptied after use, which lets a second call pass over them.
void MapView::takeDown() {
  drag_.stop();
  if (shell) GLOBAL::tweener().killTweensOf(shell.get());
  tweens_.clear();
  if (map && press_) map->removeEventListener(press_);
  press_ = {};
  if (shell) shell->removeFromParent();
  if (map_mc) map_mc->removeFromParent();
  if (miniMap) {
    miniMap->removeFromParent();
    // The member still owns the mini map while its Clear releases the shared handle, so the object
    // lasts until the reset below.
    miniMap->Clear();
  }
  miniMap.reset();
  if (panels_) {
    if (panelFrame_) panels_->removeEventListener(panelFrame_);
    panels_->removeChildren();
    panels_->removeFromParent();
  }
  panelFrame_ = {};
  panelList_.clear();
  panels_.reset();
  if (players) {
    // Taken off before the layer is cleared, so nothing the layer reports from then on reaches
    // firstData.
    if (complete_) players->removeEventListener(complete_);
    players->Clear();
    players->removeFromParent();
  }
  complete_ = {};
  players.reset();
}

}  // namespace qf::maproom
