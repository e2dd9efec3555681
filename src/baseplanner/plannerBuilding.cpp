/*
 * Runs one building's square on the planner map, from pick-up to set-down. create() sizes and
 * wires the clip, Click() starts a carry, Drag() moves square and yard building together on each
 * frame, and endCarry() puts both back to rest. The listener ids double as state: clickListener_
 * is set while the square can be picked up, frameListener_ while it is carried.
 * PLANNER::_selected() is shared by the squares and lets one be carried at a time, while the
 * window is told of the carried square through carry().
 */
#include "baseplanner/plannerBuilding.hpp"

#include <cmath>

#include "baseplanner/PLANNER.hpp"
#include "baseplanner/PLANNERPOPUP.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "catalogue/building_props.hpp"
#include "platform/display/event.hpp"
#include "platform/fx/display_filters.hpp"
#include "rendering/GRID.hpp"
#include "shell/KEYS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// Cuts towards zero, not down: with a step of 5, 13 gives 10 and -13 gives -10, so everything
// between -5 and 5 lands on 0.
double cutToStep(double v, double step) { return std::trunc(v / step) * step; }

fx::DropShadowFilter carriedSquareShadow() {
  fx::DropShadowFilter f;
  f.distance = 5;
  f.angle = 45;
  f.color = 0x000000;
  f.alpha = 0.5;
  f.blurX = f.blurY = 3;
  f.strength = 1;
  f.quality = 15;
  return f;
}

// For these classes infoText() leaves out level and countdowns, and InfoShow() does not light the
// square.
bool showsNameOnly(const std::string& cls) { return cls == "decoration" || cls == "mushroom" || cls == "immovable"; }

}  // namespace

int plannerBuilding::squareFrame(int type, int level) { return type == kWallBlock ? 200 + level : type; }

std::shared_ptr<plannerBuilding> plannerBuilding::create(BFOUNDATION& b, PLANNERPOPUP& window,
                                                         const std::shared_ptr<Sprite>& rangeLayer) {
  auto square = uiLibrary().create<plannerBuilding>(kArt);
  square->_building = &b;
  square->window_ = &window;
  // Only the first footprint rectangle shapes the square; a building without one gets 10 by 10, so
  // the scaling below never reads an empty list.
  const Rect first = b._footprint.empty() ? Rect{0, 0, 10, 10} : b._footprint.front();
  square->size_ = {first.width, first.height};
  square->placeAtBuilding();
  const clips::LibraryClipPtr sq = square->mcSquare();
  // The scale is relative to the drawn size: a footprint 70 wide on art 35 wide gives 2.
  sq->setScaleX(first.width / sq->artWidth());
  sq->setScaleY(first.height / sq->artHeight());
  sq->gotoAndStop(squareFrame(b._type, static_cast<int>(b._lvl.Get())));
  sq->child<DisplayObject>("mcBlocked")->setVisible(false);
  sq->child<DisplayObject>("mcOver")->setVisible(false);
  const DisplayObjectPtr lock = square->child<DisplayObject>("mcLocked");
  lock->setVisible(false);
  lock->setPosition(first.width / 2, first.height / 2);
  lock->setMouseEnabled(false);
  if (b._class != "mushroom" && b._class != "immovable") {
    // Any running countdown makes the sum non-zero; the square then shows its lock and gets no
    // click listener, so it cannot be picked up. Mushrooms and immovables get neither.
    const std::int64_t busy = b._countdownBuild.Get() + b._countdownUpgrade.Get() + b._countdownFortify.Get();
    if (busy == 0) {
      square->listenForClicks();
      sq->setButtonMode(true);
      sq->setUseHandCursor(true);
    } else {
      lock->setVisible(true);
    }
  }
  // Held weakly, since a listener on the square's own child that owned the square would keep it
  // alive.
  std::weak_ptr<plannerBuilding> weak = square;
  square->overListener_ = sq->addEventListener(events::kRollOver, [weak](Event& e) {
    if (auto s = weak.lock()) s->InfoShow(&e);
  });
  square->outListener_ = sq->addEventListener(events::kRollOut, [weak](Event& e) {
    if (auto s = weak.lock()) s->InfoHide(&e);
  });
  if (b._class == "tower") {
    square->_rangeCircle = std::make_shared<Shape>();
    Graphics& g = square->_rangeCircle->graphics();
    g.lineStyle(1, 0xFFFFFF, 0.8);
    g.beginFill(0xFFFFFF, 0.15);
    // Drawn around its own origin, so placeRange() only has to move the shape to the square's
    // centre.
    g.drawCircle(0, 0, b._range);
    g.endFill();
    rangeLayer->addChild(square->_rangeCircle);
    // placeAtBuilding() ran before the circle existed, so it has to be placed here once more.
    square->placeRange();
  }
  return square;
}

void plannerBuilding::listenForClicks() {
  // Keeps a second listener from being added, which would make movable() and the removal in
  // Click() track only one of the two.
  if (clickListener_) return;
  std::weak_ptr<plannerBuilding> weak = std::static_pointer_cast<plannerBuilding>(shared_from_this());
  clickListener_ = mcSquare()->addEventListener(events::kClick, [weak](Event& e) {
    if (auto s = weak.lock()) s->Click(&e);
  });
}

void plannerBuilding::placeAtBuilding() {
  if (BFOUNDATION* b = _building.get()) {
    const Point at = GRID::FromISO(b->_mc->x(), b->_mc->y());
    setPosition(at.x, at.y);
  }
  placeRange();
}

void plannerBuilding::placeRange() {
  // A 70 by 70 square at (100, 40) puts the circle's centre at (135, 75).
  if (_rangeCircle) _rangeCircle->setPosition(x() + size_.x / 2, y() + size_.y / 2);
}

void plannerBuilding::Click(Event*) {
  BFOUNDATION* b = _building.get();
  if (!b || window_->_dragged || PLANNER::_selected()) return;
  PLANNER::_selected() = true;
  _dragging = true;
  mcSquare()->child<DisplayObject>("mcOver")->setVisible(false);
  const Point pointer = window_->pointerOnMap();
  // Offset from pointer to corner, added back in Drag() so the square does not jump: a corner at
  // 100 and a pointer at 112 keep -12.
  _dragPoint = {x() - pointer.x, y() - pointer.y};
  // Stays 0 until the first Drag(), so ClickB() ignores the click that began the carry.
  _clickAge = 0;
  if (clickListener_) mcSquare()->removeEventListener(clickListener_);
  clickListener_ = {};
  window_->carry(this);
  std::weak_ptr<plannerBuilding> weak = std::static_pointer_cast<plannerBuilding>(shared_from_this());
  frameListener_ = addEventListener(events::kEnterFrame, [weak](Event& e) {
    if (auto s = weak.lock()) s->Drag(&e);
  });
  if (auto layer = parent()) layer->addChild(shared_from_this());  // to the top, the others keep their order
  ShadowAdd();
  b->StartMove();
}

void plannerBuilding::Drag(Event*) {
  if (!PLANNER::isOpen()) return;
  BFOUNDATION* b = _building.get();
  // If the building is gone or has stopped moving by other means, the carry ends here instead of
  // leaving the square on the pointer.
  if (!b || !b->_moving) {
    endCarry();
    return;
  }
  ++_clickAge;
  const Point pointer = window_->pointerOnMap();
  // With an offset of -12, a pointer at 113 gives 101, which is cut to 100.
  setPosition(cutToStep(pointer.x + _dragPoint.x, 5), cutToStep(pointer.y + _dragPoint.y, 5));
  const Point iso = GRID::ToISO(x(), y(), 0);
  b->_mc->setPosition(iso.x, iso.y);
  if (b->_mcBase) b->_mcBase->setPosition(iso.x, iso.y);
  if (b->_mcFootprint) b->_mcFootprint->setPosition(iso.x, iso.y);
  placeRange();
  const bool blocked = !BASE::BuildBlockers(*b, b->_class == "decoration").empty();
  mcSquare()->child<DisplayObject>("mcBlocked")->setVisible(blocked);
}

void plannerBuilding::ClickB(Event*) {
  if (window_->_dragged || _clickAge == 0) return;
  endCarry();
}

// StopMoveB() must come before placeAtBuilding(): the square then takes the position the
// building's clip ended on, not the one it was dragged to.
void plannerBuilding::endCarry() {
  PLANNER::_selected() = false;
  _dragging = false;
  if (frameListener_) removeEventListener(frameListener_);
  frameListener_ = {};
  if (window_->carried() == this) window_->carry(nullptr);
  listenForClicks();
  mcSquare()->child<DisplayObject>("mcBlocked")->setVisible(false);
  if (BFOUNDATION* b = _building.get()) b->StopMoveB();
  placeAtBuilding();
  ShadowRemove();
}

std::string plannerBuilding::infoText() const {
  BFOUNDATION* b = _building.get();
  if (!b) return "";
  const std::string name = b->_buildingProps ? KEYS::Get(b->_buildingProps->name) : "";
  if (showsNameOnly(b->_class)) return name;
  std::string text;
  const auto level = b->_lvl.Get();
  if (level > 0) text = KEYS::Get("planner_bdglevel", value::Json{{"v1", level}, {"v2", name}});
  if (b->_countdownBuild.Get() > 0) text += " " + KEYS::Get("planner_bdgbuilding");
  if (b->_countdownUpgrade.Get() > 0) text += " " + KEYS::Get("planner_bdgupgrading");
  if (b->_countdownFortify.Get() > 0) text += " " + KEYS::Get("planner_bdgfortifying");
  return text;
}

void plannerBuilding::InfoShow(Event*) {
  BFOUNDATION* b = _building.get();
  if (!b) return;
  if (!showsNameOnly(b->_class)) mcSquare()->child<DisplayObject>("mcOver")->setVisible(true);
  window_->InfoShow(infoText());
}

void plannerBuilding::InfoHide(Event*) {
  mcSquare()->child<DisplayObject>("mcOver")->setVisible(false);
  window_->InfoHide();
}

void plannerBuilding::ShadowAdd() { fx::setFilters(*this, {carriedSquareShadow()}); }

void plannerBuilding::ShadowRemove() { fx::setFilters(*this, {}); }

// Takes off the square's listeners and clears the window's carried pointer if it points here, so
// the window is not left with a removed square.
void plannerBuilding::Remove() {
  if (frameListener_) removeEventListener(frameListener_);
  frameListener_ = {};
  const clips::LibraryClipPtr sq = mcSquare();
  for (ListenerId* id : {&clickListener_, &overListener_, &outListener_}) {
    if (*id) sq->removeEventListener(*id);
    *id = {};
  }
  if (window_->carried() == this) window_->carry(nullptr);
}

}  // namespace qf
