/*
 * Shows the placed buildings on a pannable, zoomable map and lets the user move, place and store
 * them. Setup rebuilds the canvas from the node list in three layers: ground, buildings and range
 * circles. A click on an item picks it up, pointer moves carry it, and the next click drops it if
 * the spot is valid. Panning runs separately through stage listeners and marks itself in a flag,
 * so that the release ending a pan is not taken for a click. Other parts learn of changes through
 * the events sent here.
 */
#include "baseplanner/components/PlannerDesignView.hpp"

#include <algorithm>
#include <cmath>

#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/YardEnlargements.hpp"
#include "baseplanner/components/BuildingItem.hpp"
#include "baseplanner/components/DashedLine.hpp"
#include "baseplanner/components/HitTestBitmap.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "catalogue/building_props.hpp"
#include "platform/display/stage.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// Held by the game context and not by the view, so a newly opened view starts at the zoom last
// used.
struct ClassValues {
  double zoomValue = 0.5;
};

constexpr const char* kCentreMarker = "BasePlannerPopup_xSpot";
constexpr double kYardFillAlpha = 0.25;
constexpr double kRangeLine = 3, kRangeLineAlpha = 0.25, kRangeFillAlpha = 0.1;
constexpr std::uint32_t kRangeFill = 0xFF0000;

double snap(double v) {
  return std::trunc(v / PlannerDesignView::MOUSE_POSITION_SNAP_THRESHHOLD) *
         PlannerDesignView::MOUSE_POSITION_SNAP_THRESHHOLD;
}

// The shift binds before the mask: flags 5 with n 2 gives 5 >> 2 = 1, so the bit is set.
bool bit(std::uint32_t flags, int n) { return (flags >> n & 1u) != 0; }

// An event that carries no pointer position yields 0, 0.
Point stagePoint(const Event& e) {
  if (const auto* m = e.as<MouseEvent>()) return {m->stageX, m->stageY};
  return {};
}

std::shared_ptr<Sprite> layer() { return std::make_shared<Sprite>(); }

}  // namespace

double& PlannerDesignView::zoomValue() { return GameContext::current().service<ClassValues>().zoomValue; }

std::shared_ptr<PlannerDesignView> PlannerDesignView::create(std::shared_ptr<PlannerNodeList> displayData) {
  return std::make_shared<PlannerDesignView>(std::move(displayData));
}

PlannerDesignView::PlannerDesignView(std::shared_ptr<PlannerNodeList> data) : displayData(std::move(data)) {}

// The pan listeners are registered on the stage, which outlives the view, so they are taken off
// here.
PlannerDesignView::~PlannerDesignView() { endPan(); }

// The owned count lies between 0 and 6, so the table needs an entry for each of those seven
// values.
Point PlannerDesignView::yardSize() { return YARD_EXPANSIONS[static_cast<std::size_t>(ownedEnlargements())]; }

void PlannerDesignView::sendNode(const char* type, const std::shared_ptr<PlannerNode>& node) {
  dispatchEvent(BasePlannerNodeEvent(type, node));
}

void PlannerDesignView::send(const char* type) { dispatchEvent(Event(type)); }

// ---- building -------------------------------------------------------------------------

void PlannerDesignView::clearLayers() {
  // Items drop their pointer handlers before they go.
  for (const auto& l : {ground_, buildings_, ranges_}) {
    // The layers are null before the first setup.
    if (!l) continue;
    for (const DisplayObjectPtr& child : l->children())
      if (auto* item = dynamic_cast<PlannerItem*>(child.get())) item->remove();
    l->removeChildren();
  }
}

void PlannerDesignView::emptyLayers() {
  clearLayers();
  ground_ = layer();
  buildings_ = layer();
  ranges_ = layer();
  // The circles lie over the buildings and must not take their presses.
  ranges_->setMouseEnabled(false);
  ranges_->setMouseChildren(false);
}

void PlannerDesignView::setup() {
  // A carry does not survive a rebuild: its item is gone, and a later click must not count
  // as the drop of an inventory building.
  const bool wasAdding = _selectMoveInventoryBuilding;
  if (_selectMoveDragging || _isAddingBuilding) followPointer(false);
  _selectMoveDragging = _isAddingBuilding = _selectMoveInventoryBuilding = false;
  _selectMoveTarget.reset();
  emptyLayers();
  if (canvas_) canvas_->removeFromParent();
  canvas_ = std::make_shared<Sprite>();
  addChild(canvas_);
  // The press listener belongs to the view and not to the canvas, so it is added once and survives
  // rebuilds. It holds the view weakly; a strong pointer in the view's own listener would keep the
  // view alive forever.
  if (!pressListener_) {
    const std::weak_ptr<PlannerDesignView> weak = std::static_pointer_cast<PlannerDesignView>(shared_from_this());
    pressListener_ = addEventListener(events::kMouseDown, [weak](Event& e) {
      if (auto self = weak.lock()) self->armPan(self->globalToLocal(stagePoint(e)));
    });
  }
  for (const auto& l : {ground_, buildings_, ranges_}) canvas_->addChild(l);
  // The zoom also clamps the position, but against layers that are still empty; the recentring
  // after the items are made sets the final one.
  setZoom(zoomValue());
  displayInventory.clear();
  drawGround();
  for (const std::shared_ptr<PlannerNode>& node : *displayData) makeItem(node);
  redrawRanges();
  recenter();
  // Sent once the rebuild is complete, so a handler finds the new canvas and items in place.
  if (wasAdding) send(BasePlannerPopup::DESIGN_CLEAR_EXPLORER);
  // Only a view without a tool gets the default; a rebuild keeps the tool in use.
  if (currentTool.empty()) setTool(TOOL_SELECTMOVE);
}

// The list passed in is not read: a redraw always shows the view's own shared list.
void PlannerDesignView::redraw(const PlannerNodeList*) { setup(); }

void PlannerDesignView::drawGround() {
  auto grass = std::make_shared<Shape>();
  grass->graphics().beginFill(GRASSCOLOR);
  grass->graphics().drawRect(-MAX_YARD_WIDTH / 2, -MAX_YARD_HEIGHT / 2, MAX_YARD_WIDTH, MAX_YARD_HEIGHT);
  grass->graphics().endFill();
  ground_->addChild(grass);
  if (uiLibrary().has(kCentreMarker)) {
    auto marker = uiLibrary().create<clips::LibraryClip>(kCentreMarker);
    marker->setRotation(45);
    ground_->addChild(marker);
  }
  const int q = ownedEnlargements();
  nextOutline_.reset();
  // The limit also keeps q + 1 inside the size table.
  if (q < kLargestEnlargement && !BASE::isOutpost()) {
    const Point next = YARD_EXPANSIONS[static_cast<std::size_t>(q + 1)];
    nextOutline_ = DashedLine::create(BOUNDS_LINE_WEIGHT, BOUNDS_DASHEDLINE_COLOR, {8, 4, 2, 4});
    // Yards are centred on the canvas origin, so negating a coordinate gives the opposite side.
    // The path runs round and ends on its first corner, with the dashes carried across the
    // corners.
    const double l = -next.x / 2, t = -next.y / 2;
    nextOutline_->beginFill(0xFFFFFF, kYardFillAlpha);
    nextOutline_->moveTo(l, t);
    nextOutline_->lineTo(-l, t);
    nextOutline_->lineTo(-l, -t);
    nextOutline_->lineTo(l, -t);
    nextOutline_->lineTo(l, t);
    nextOutline_->endFill();
    ground_->addChild(nextOutline_);
  }
  const Point yard = YARD_EXPANSIONS[static_cast<std::size_t>(q)];
  auto current = std::make_shared<Shape>();
  current->graphics().lineStyle(BOUNDS_LINE_WEIGHT, BOUNDS_LINE_COLOR, 1);
  current->graphics().beginFill(0xFFFFFF, kYardFillAlpha);
  current->graphics().drawRect(-yard.x / 2, -yard.y / 2, yard.x, yard.y);
  current->graphics().endFill();
  ground_->addChild(current);
}

// Each new item enters both the buildings layer and the inventory list. Validation walks the list
// and the range drawing walks the layer, so the two must stay in step. The handlers hold the view
// weakly, because the view owns the items that own them.
std::shared_ptr<BuildingItem> PlannerDesignView::makeItem(const std::shared_ptr<PlannerNode>& node) {
  std::shared_ptr<BuildingItem> item = BuildingItem::create(node);
  const std::weak_ptr<PlannerDesignView> weak = std::static_pointer_cast<PlannerDesignView>(shared_from_this());
  item->addEventListener(BUILDING_CLICK, [weak](Event& e) {
    auto self = weak.lock();
    if (auto* n = e.as<BasePlannerNodeEvent>(); self && n) self->onBuildingClick(n->node());
  });
  item->addEventListener(BUILDING_OVER, [weak](Event& e) {
    auto self = weak.lock();
    if (auto* n = e.as<BasePlannerNodeEvent>(); self && n) self->sendNode(BasePlannerPopup::PLANNER_HINT, n->node());
  });
  item->addEventListener(BUILDING_OUT, [weak](Event& e) {
    auto self = weak.lock();
    // The hint stays up during a carry, when the pointer may slip off the item between snapped
    // steps.
    if (auto* n = e.as<BasePlannerNodeEvent>(); self && n && !self->_selectMoveDragging)
      self->sendNode(BasePlannerPopup::PLANNER_HINT_HIDE, n->node());
  });
  buildings_->addChild(item);
  displayInventory.push_back(item);
  return item;
}

// Nodes are matched by address and not by id, since stored decorations share one id.
std::shared_ptr<BuildingItem> PlannerDesignView::itemOf(const PlannerNode& node) const {
  for (const auto& item : displayInventory)
    if (item->node.get() == &node) return item;
  return nullptr;
}

void PlannerDesignView::placeCanvas(Point p) { canvas_->setPosition(p.x, p.y); }

void PlannerDesignView::recenter() {
  if (!canvas_) return;
  const Rect& screen = GLOBAL::_SCREEN();
  canvas_->setPosition(screen.width / 2 - SIDEBAR_WIDTH, screen.height / 2 - BOTTOMBAR_HEIGHT);
}

// Written as a negated test so that NaN is refused too; 0 and 10 themselves are outside the range.
void PlannerDesignView::setZoom(double value) {
  if (!(value > 0 && value < 10) || !canvas_) return;
  zoomValue() = value;
  canvas_->setScale(value);
  placeCanvas(clamp({canvas_->x(), canvas_->y()}));
}

// ---- panning --------------------------------------------------------------------------

Point PlannerDesignView::clamp(Point wanted) {
  // The canvas origin is the middle of the map, so half the size puts the near edge at 0. For a
  // map of 2000 on a screen of 800 with a band of 100, v may run from 800 - 1000 - 100 = -300 up
  // to 1000. At -300 the far edge is at 700, just where the band begins. A map smaller than the
  // screen is held centred on that axis.
  const Rect& screen = GLOBAL::_SCREEN();
  const double w = canvas_->width(), h = canvas_->height();
  auto axis = [](double v, double size, double screenSize, double band) {
    if (size < screenSize) return screenSize / 2 - band;
    if (v > size / 2) return size / 2;
    return std::max(v, screenSize - size / 2 - band);
  };
  // Any placement through here counts as a drag, a zoom included, until the next press clears the
  // flag.
  _dragged = true;
  return {axis(wanted.x, w, screen.width, SIDEBAR_WIDTH), axis(wanted.y, h, screen.height, BOTTOMBAR_HEIGHT)};
}

// A press only prepares a pan. The previous one is ended first, so a release that was never heard
// cannot leave two sets of listeners running.
void PlannerDesignView::armPan(Point pointer) {
  endPan();
  _dragged = false;
  pressAt_ = pointer;
  _dragOffset = {canvas_->x() - pointer.x, canvas_->y() - pointer.y};
  panStarted_ = false;
  Stage* st = stage();
  if (!st) return;
  // Holding the stage itself lets the listeners be removed even after the view has left it.
  root_ = std::static_pointer_cast<EventDispatcher>(st->shared_from_this());
  const std::weak_ptr<PlannerDesignView> weak = std::static_pointer_cast<PlannerDesignView>(shared_from_this());
  // The stage hears every pointer event of the program, so the pan goes on outside the view.
  rootListeners_ = {
      root_->addEventListener(events::kMouseMove,
                              [weak](Event& e) {
                                if (auto self = weak.lock()) self->pan(self->globalToLocal(stagePoint(e)));
                              }),
      root_->addEventListener(events::kMouseUp,
                              [weak](Event&) {
                                if (auto self = weak.lock()) self->endPan();
                              }),
      root_->addEventListener(events::kMouseLeave,
                              [weak](Event&) {
                                if (auto self = weak.lock()) self->endPan();
                              }),
  };
}

void PlannerDesignView::pan(Point pointer) {
  if (!canvas_) return;
  if (!panStarted_) {
    // Both axes must stay within the threshold for the press to remain a click; passing it on
    // either one starts the pan.
    if (std::abs(pointer.x - pressAt_.x) <= SCROLL_ACTIVATION_PIXEL_THRESHOLD &&
        std::abs(pointer.y - pressAt_.y) <= SCROLL_ACTIVATION_PIXEL_THRESHOLD)
      return;
    // Re-based on the present pointer, so the map does not jump by the threshold.
    _dragOffset = {canvas_->x() - pointer.x, canvas_->y() - pointer.y};
    panStarted_ = true;
    placeCanvas(clamp({canvas_->x(), canvas_->y()}));
    return;
  }
  placeCanvas(clamp({pointer.x + _dragOffset.x, pointer.y + _dragOffset.y}));
}

// May be called at any time: without a running pan there is nothing to remove.
void PlannerDesignView::endPan() {
  if (root_)
    for (ListenerId id : rootListeners_) root_->removeEventListener(id);
  rootListeners_.clear();
  root_.reset();
}

// ---- tools, carrying, dropping ---------------------------------------------------------

void PlannerDesignView::setTool(const std::string& tool) {
  // Choosing the current tool again does nothing, so it sends no event and cancels no carry. The
  // empty tool leaves the selection alone, which is what a carry from the inventory relies on.
  if (tool == currentTool) return;
  currentTool = tool;
  send(BasePlannerPopup::DESIGN_TOOL_UPDATE);
  if (!tool.empty()) removeSelection();
}

void PlannerDesignView::onBuildingClick(const std::shared_ptr<PlannerNode>& node) {
  std::shared_ptr<BuildingItem> item = node ? itemOf(*node) : nullptr;
  if (!item) return;
  // Buildings of this kind can be neither moved nor stored.
  if (item->props && item->props->type && *item->props->type == "enemy") return;
  // During a carry a click means a drop, whatever the tool.
  if (currentTool == TOOL_SELECTMOVE || _selectMoveDragging) {
    dragBuilding(item);
  } else if (currentTool == TOOL_STORE) {
    storeBuilding(item);
    redrawRanges();
  }
}

void PlannerDesignView::dragBuilding(const std::shared_ptr<BuildingItem>& item, bool fromInventory) {
  _selectMoveTarget = item;
  // The flag is set before the tool is emptied, so handlers of the tool event already see an
  // inventory carry.
  if (fromInventory) {
    _selectMoveInventoryBuilding = true;
    setTool("");
  }
  if (!_selectMoveDragging)
    startDragBuilding(item);
  else
    stopDragBuilding(item);
}

void PlannerDesignView::startDragBuilding(const std::shared_ptr<BuildingItem>& item) {
  _selectMoveDragging = true;
  // On top of its siblings, the carried item is the one that receives the click that drops it.
  sortBuildingOrder(item, "top");
  // Records where the item goes back to if the drop fails or the carry is cancelled.
  item->setPositionReference();
  // Half the size on both axes, so the pointer holds the item by its middle.
  const double s = item->widthsize() * item->scale();
  _selectMoveDragPoint = {-s / 2, -s / 2};
  followPointer(true);
}

void PlannerDesignView::followPointer(bool on) {
  if (!on) {
    if (moveListener_) removeEventListener(moveListener_);
    moveListener_ = {};
    return;
  }
  // One move listener at most, even when a carry starts from within another's drop.
  if (moveListener_) return;
  const std::weak_ptr<PlannerDesignView> weak = std::static_pointer_cast<PlannerDesignView>(shared_from_this());
  moveListener_ = addEventListener(events::kMouseMove, [weak](Event& e) {
    if (auto self = weak.lock()) self->carryTo(self->globalToLocal(stagePoint(e)));
  });
}

void PlannerDesignView::carryTo(Point pointer) {
  if (!_selectMoveDragging || !_selectMoveTarget || !canvas_) return;
  // Pointer positions are in view units and items in canvas units. With the pointer at 300, the
  // canvas at 100 and a zoom of 0.5, the canvas position is 200 / 0.5 = 400; an item of size 40
  // then goes to 380 before snapping.
  const double z = canvas_->scaleX();
  const double x = snap((pointer.x - canvas_->x()) / z + _selectMoveDragPoint.x);
  const double y = snap((pointer.y - canvas_->y()) / z + _selectMoveDragPoint.y);
  _selectMoveTarget->setPosition(x, y);
  _selectMoveTarget->toggleInvalid(!validateBuilding(*_selectMoveTarget));
  // The circles are drawn from item positions, so they must follow each step.
  redrawRanges();
}

// A drop ends in one of three ways: accepted, kept on the pointer, or sent back to the reference
// position. The carry flags are lowered first, so that a flag found raised after the events can
// only mean a new carry.
void PlannerDesignView::stopDragBuilding(const std::shared_ptr<BuildingItem>& item) {
  _selectMoveDragging = false;
  _isAddingBuilding = false;
  if (validateBuilding(*item)) {
    item->toggleInvalid(false);
    item->setPositionReference();
    if (_selectMoveInventoryBuilding) {
      // The node joins the list before the event goes out, so a handler that exports or counts the
      // list finds it there.
      displayData->push_back(item->node);
      sendNode(BasePlannerPopup::DESIGN_BUILDING_PLACE, item->node);
    }
    send(STATE_CHANGE);
  } else if (_selectMoveInventoryBuilding && ADD_INVENTORY_PAINTMODE) {
    // Kept on the pointer until it lands somewhere valid.
    _selectMoveDragging = true;
    _isAddingBuilding = true;
    return;
  } else {
    item->resetPositionReference();
    sendNode(BasePlannerPopup::DESIGN_BUILDING_INVALID, item->node);
  }
  // A placement handler may have started the next carry; it keeps running.
  if (_selectMoveDragging) return;
  followPointer(false);
  item->toggleInvalid(false);
  // Cleared before the tool is set. An inventory carry leaves the tool empty, so the change below
  // runs removeSelection, which would take the item just placed off the canvas if this flag were
  // still up.
  _selectMoveInventoryBuilding = false;
  setTool(TOOL_SELECTMOVE);
}

// Cancels whatever is selected: an item from the inventory leaves the canvas, while one already
// placed returns to its reference position.
void PlannerDesignView::removeSelection() {
  if (!_selectMoveTarget) return;
  // This copy keeps the item alive through the events and past the reset of the member.
  const std::shared_ptr<BuildingItem> item = _selectMoveTarget;
  _selectMoveDragging = false;
  _isAddingBuilding = false;
  if (_selectMoveInventoryBuilding) {
    takeOff(item);
    send(BasePlannerPopup::DESIGN_CLEAR_EXPLORER);
  }
  item->resetPositionReference();
  sendNode(BasePlannerPopup::DESIGN_BUILDING_INVALID, item->node);
  followPointer(false);
  item->toggleInvalid(false);
  _selectMoveInventoryBuilding = false;
  _selectMoveTarget.reset();
}

void PlannerDesignView::addInventoryItem(const std::shared_ptr<PlannerNode>& node) {
  if (!node || !canvas_) return;
  _isAddingBuilding = true;
  std::shared_ptr<BuildingItem> item = makeItem(node);
  const Point pointer = pointerInView();
  const double z = canvas_->scaleX();
  // Centres the picture on the pointer at once, so it is not seen elsewhere before the first move.
  item->setPosition(std::trunc((pointer.x - canvas_->x()) / z) - item->mc->width() / 2,
                    std::trunc((pointer.y - canvas_->y()) / z) - item->mc->height() / 2);
  // Assigned directly, since setTool would cancel a selection. It also makes sure that the empty
  // tool set by dragBuilding is a change and is announced.
  currentTool = TOOL_SELECTMOVE;
  dragBuilding(item, true);
}

// The event goes out while the item is still on the canvas. The node is not removed from the
// display list here; spliceDisplayData does that.
void PlannerDesignView::storeBuilding(const std::shared_ptr<BuildingItem>& item) {
  sendNode(BasePlannerPopup::DESIGN_BUILDING_STORE, item->node);
  send(STATE_CHANGE);
  takeOff(item);
  redrawRanges();
}

// Takes the item out of both the layer and the list; leaving it in the list would make an
// invisible item block placements.
void PlannerDesignView::takeOff(const std::shared_ptr<BuildingItem>& item) {
  item->remove();
  item->removeFromParent();
  std::erase(displayInventory, item);
}

void PlannerDesignView::spliceDisplayData(const std::shared_ptr<PlannerNode>& node) {
  std::erase(*displayData, node);
}

void PlannerDesignView::sortBuildingOrder(const std::shared_ptr<BuildingItem>& item, const std::string& where) {
  // An item already taken off the layer has no index there to change.
  if (!buildings_ || item->parent() != buildings_.get()) return;
  if (where == "back" || where == "bottom")
    buildings_->setChildIndex(item.get(), 0);
  else
    buildings_->setChildIndex(item.get(), buildings_->numChildren() - 1);
}

Point PlannerDesignView::pointerInView() const { return {mouseX(), mouseY()}; }

// ---- validation and ranges ------------------------------------------------------------

bool PlannerDesignView::validateBuilding(const BuildingItem& item) const {
  // The item itself is skipped, as it would always overlap. Overlap is measured on drawn pixels,
  // so while the view is off the stage none is found and only the bounds decide.
  for (const auto& other : displayInventory) {
    if (other.get() == &item) continue;
    if (HitTestBitmap::complexHitTestObject(*item.mc, *other->mc)) return false;
  }
  // The position is the item's corner, so the upper limit is reduced by its size: in an area of
  // 800 an item of 40 may stand from -400 to 360. Decorations may use the whole map, other
  // buildings only the owned yard.
  const double s = item.widthsize(), x = item.x(), y = item.y();
  const Point area = item.category == BuildingItem::TYPE_DECORATION ? Point{MAX_YARD_WIDTH, MAX_YARD_HEIGHT}
                                                                     : yardSize();
  return x >= -area.x / 2 && x <= area.x / 2 - s && y >= -area.y / 2 && y <= area.y / 2 - s;
}

// All circles share one shape that is rebuilt on each call, so call this after any change to
// positions, items or flags.
void PlannerDesignView::redrawRanges() {
  if (!ranges_) return;
  ranges_->removeChildren();
  rangeShape_ = std::make_shared<Shape>();
  Graphics& g = rangeShape_->graphics();
  const bool ground = bit(rangeCheckboxesFlags, CHECKBOX_GROUND), air = bit(rangeCheckboxesFlags, CHECKBOX_AIR);
  const bool traps = bit(rangeCheckboxesFlags, CHECKBOX_TRAP);
  for (const DisplayObjectPtr& child : buildings_->children()) {
    const auto* item = dynamic_cast<const BuildingItem*>(child.get());
    if (!item) continue;
    // A trap is shown by its own box whatever its attack type; with that box off it can still
    // appear through ground or air.
    bool shown = traps && item->category == BuildingItem::TYPE_TRAP;
    if (!shown) {
      switch (item->rangeCategory()) {
        case 1: shown = ground; break;
        case 2: shown = air; break;
        // A building that attacks both needs only one of the two boxes.
        case 3: shown = ground || air; break;
        default: break;
      }
    }
    if (!shown) continue;
    const double s = item->widthsize();
    g.lineStyle(kRangeLine, 0xFFFFFF, kRangeLineAlpha);
    g.beginFill(kRangeFill, kRangeFillAlpha);
    // The node's range is a radius about the middle of the footprint, not its corner.
    g.drawCircle(item->x() + s / 2, item->y() + s / 2, item->node->range() * item->scale());
    g.endFill();
  }
  ranges_->addChild(rangeShape_);
}

void PlannerDesignView::toggleView(const Checkbox& box) { toggleView(box.name(), box.Checked()); }

// The first three boxes flip their bit and ignore the checked value, so this must be called
// exactly once for each change of a box. The fourth passes its state on to the labels of the items
// now shown; items made later start with labels hidden.
void PlannerDesignView::toggleView(const std::string& name, bool checked) {
  if (name == "check1") {
    rangeCheckboxesFlags ^= 1u << CHECKBOX_GROUND;
  } else if (name == "check2") {
    rangeCheckboxesFlags ^= 1u << CHECKBOX_AIR;
  } else if (name == "check3") {
    rangeCheckboxesFlags ^= 1u << CHECKBOX_TRAP;
  } else if (name == "check4") {
    for (const auto& item : displayInventory) item->toggleMoreInfo(checked && SHOULD_SHOW_MOREINFO, SHOULD_SHOW_FORTIFICATION);
  }
  redrawRanges();
}

// Detaches the view from pointer input and empties it. The listener handle is cleared as well, so
// a later setup registers the press again.
void PlannerDesignView::remove() {
  if (pressListener_) removeEventListener(pressListener_);
  pressListener_ = {};
  followPointer(false);
  endPan();
  clearLayers();
  displayInventory.clear();
  _selectMoveTarget.reset();
}

}  // namespace qf
