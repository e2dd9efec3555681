/*
 * Builds the picture of one planned building and turns pointer events on it into node events for
 * the canvas. The build step works out the footprint, category and snapped position, then scales
 * the library art to fit. After that the item remembers one reference position: a carry moves the
 * picture freely, and the reference is either renewed on a drop or restored on a cancel. The node
 * takes coordinates only when the reference is renewed, so it does not follow a carry that is
 * still under way.
 */
#include "baseplanner/components/BuildingItem.hpp"

#include <cmath>

#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/components/PlannerDesignView.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "catalogue/catalogue.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/debug/Console.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

// The main yard's record of a type, whatever yard is loaded.
const catalogue::BuildingProps* mainRecord(int type) {
  return catalogue::recordForType(&GLOBAL::catalogue().table(catalogue::Table::Main), type);
}

// Truncation goes toward zero, so with a step of 5 both 7 and -7 lose 2 in size and become 5 and
// -5.
double toSnap(double v) {
  return std::trunc(v / PlannerDesignView::MOUSE_POSITION_SNAP_THRESHHOLD) *
         PlannerDesignView::MOUSE_POSITION_SNAP_THRESHHOLD;
}

}  // namespace

// The picture is made only here; an item from the bare constructor has not run build and must not
// be shown or toggled.
std::shared_ptr<BuildingItem> BuildingItem::create(std::shared_ptr<PlannerNode> node) {
  auto item = std::make_shared<BuildingItem>(std::move(node));
  item->listen();
  item->build();
  return item;
}

BuildingItem::BuildingItem(std::shared_ptr<PlannerNode> n) : node(std::move(n)) {}

void BuildingItem::build() {
  mc = uiLibrary().create<clips::LibraryClip>(kArt);
  addChild(mc);
  // The item itself is the target of every press and release on its picture.
  setMouseChildren(false);
  // Stored decorations have no footprint of their own: the main table's side serves.
  const catalogue::BuildingProps* main = mainRecord(node->type);
  // With neither a decoration record nor a footprint the size stays 0, and the picture is scaled
  // to nothing.
  double w = 0, h = 0;
  if (main && main->isDecoration() && main->size) {
    w = h = *main->size;
  } else if (BFOUNDATION* b = node->building(); b && !b->_footprint.empty()) {
    w = b->_footprint.front().width;
    h = b->_footprint.front().height;
  }
  size = {0, 0, w, h};
  defineCategory(node->type);
  // The snapped position goes straight back to the node, so merely showing a node can change its
  // coordinates.
  setPosition(toSnap(node->x), toSnap(node->y));
  setPositionReference();
  // A footprint 80 wide gives a scale of 80 / 40 = 2. The shift by half the footprint keeps the
  // item's origin at the corner while the art sits around its own centre.
  mc->setScaleX(w / kArtSize);
  mc->setScaleY(h / kArtSize);
  mc->setPosition(w / 2, h / 2);
  // Measured after scaling, since the canvas uses this one number for both sides in its bounds and
  // range sums.
  mcSize = mc->width();
  mc->child<clips::LibraryClip>("mcFrame")->gotoAndStop(1);
  const bool heavyTrap = node->type == kHeavyTrap && category == TYPE_TRAP;
  mc->child<clips::LibraryClip>("mcBG")->gotoAndStop(heavyTrap ? "htrap" : category);
  mc->child<clips::LibraryClip>("mcIcon")->gotoAndStop(node->type);
  toggleInvalid(false);
  toggleMoreInfo(false);
}

std::uint32_t BuildingItem::rangeCategory() const {
  const catalogue::BuildingProps* main = mainRecord(node->type);
  return main && main->attackType ? static_cast<std::uint32_t>(*main->attackType) : 0;
}

// An unknown type leaves the category empty, so it matches none of the category tests.
std::string BuildingItem::defineCategory(int type) {
  props = GLOBAL::buildingRecord(type);
  if (!props) {
    Console::warning("props fail" + std::to_string(type));
    category.clear();
  } else {
    category = PlannerNode::categoryFor(props);
  }
  return category;
}

// Call this only for a position that should last: a later reset returns here, and the node
// receives the whole-number part.
Point BuildingItem::setPositionReference() {
  mcX = x();
  mcY = y();
  node->place(std::trunc(mcX), std::trunc(mcY));
  return {mcX, mcY};
}

void BuildingItem::resetPositionReference() { setPosition(mcX, mcY); }

void BuildingItem::showLabel(const char* path, bool show, int value) {
  auto label = mc->path<TextField>(path);
  label->setText(show ? std::to_string(value) : "");
  label->setVisible(show);
}

// A level or fortification of 0 hides its badge as well as its text, and decorations never show
// either.
void BuildingItem::toggleMoreInfo(bool show, bool showFortification) {
  const bool decoration = category == TYPE_DECORATION;
  showLabel("mcLevel.tLabel", !decoration && show && node->level != 0, node->level);
  showLabel("mcFort.mcLevel.tLabel", !decoration && show && showFortification && node->fortification != 0,
            node->fortification);
  mc->child<DisplayObject>("mcLevel")->setVisible(!decoration && show && node->level != 0);
  mc->child<DisplayObject>("mcFort")->setVisible(!decoration && show && showFortification && node->fortification != 0);
}

void BuildingItem::toggleInvalid(bool on) { mc->child<DisplayObject>("mcInvalid")->setVisible(on); }

bool BuildingItem::invalidShown() const { return mc->child<DisplayObject>("mcInvalid")->visible(); }

// Searches upward because the item sits several containers below the view; null while it is on no
// canvas.
PlannerDesignView* BuildingItem::canvas() const {
  for (DisplayObjectContainer* p = parent(); p; p = p->parent())
    if (auto* view = dynamic_cast<PlannerDesignView*>(p)) return view;
  return nullptr;
}

void BuildingItem::onRollOver(Event&) {
  dispatchEvent(BasePlannerNodeEvent(PlannerDesignView::BUILDING_OVER, node));
  mc->child<clips::LibraryClip>("mcFrame")->gotoAndStop("on");
}

void BuildingItem::onRollOut(Event&) {
  dispatchEvent(BasePlannerNodeEvent(PlannerDesignView::BUILDING_OUT, node));
  mc->child<clips::LibraryClip>("mcFrame")->gotoAndStop("off");
}

void BuildingItem::onMouseUp(Event&) {
  // A release that ends a pan of the map is no click.
  const PlannerDesignView* view = canvas();
  if (view && view->_dragged) return;
  dispatchEvent(BasePlannerNodeEvent(PlannerDesignView::BUILDING_CLICK, node));
}

}  // namespace qf
