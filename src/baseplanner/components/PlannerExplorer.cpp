/*
 * Groups a shared inventory of nodes into category headers and name buttons, and turns pointer
 * events on them into events for the popup. A node passes from the explorer to a header and into
 * one button's list, whose last entry is what a click offers and a removal drops. Button events
 * return through the explorer, which sends them on under the popup's event names. Alpha doubles as
 * state: at zero a button counts as hidden and ignores the pointer. Headers do not move each
 * other, so a change to the lists or to the collapsed state needs reposition() afterwards.
 */
#include "baseplanner/components/PlannerExplorer.hpp"

#include <algorithm>

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/PLANNER.hpp"
#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/components/PlannerDesignView.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/BasePlannerPopup.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {

constexpr const char* kTitles[] = {"basePlanner_catDefensive", "basePlanner_catBuilding", "basePlanner_catResource",
                                   "basePlanner_catTrap",      "basePlanner_catWall",     "basePlanner_catDecoration"};
constexpr double kExpanded = 90, kCollapsed = 0;

clips::LibraryClipPtr frameOf(const PlannerItem& item) { return item.mc->child<clips::LibraryClip>("mcFrame"); }

}  // namespace

// ---- button ---------------------------------------------------------------------------

std::shared_ptr<PlannerExplorerButton> PlannerExplorerButton::create(const std::shared_ptr<PlannerNode>& node) {
  auto b = std::make_shared<PlannerExplorerButton>();
  b->listen();
  b->mc = uiLibrary().create<clips::LibraryClip>(kArt);
  b->addChild(b->mc);
  // The art and label inside must not become pointer targets; the button receives the events as
  // one piece.
  b->setMouseChildren(false);
  b->setButtonMode(true);
  b->name_ = node->displayName;
  b->mc->child<TextField>("tLabel")->setText(node->displayName);
  frameOf(*b)->gotoAndStop("off");
  b->increment(node);
  return b;
}

// The stored name answers once the list is empty, so an emptied button can still be compared by
// name.
const std::string& PlannerExplorerButton::displayName() const {
  return _nodeList.empty() ? name_ : _nodeList.front()->displayName;
}

void PlannerExplorerButton::showCount() {
  mc->path<TextField>("mcLevel.tLabel")->setText(std::to_string(_nodeList.size()));
}

void PlannerExplorerButton::increment(const std::shared_ptr<PlannerNode>& node) {
  _nodeList.push_back(node);
  showCount();
}

// Works on the count after removal while the list still holds the outgoing node. With three nodes,
// left is 2, the label shows 2, _nodeList[1] goes to the canvas and the entry at index 2 is
// popped. The node offered is thus the new last entry, the same one a later click would send. An
// empty list gives null.
std::shared_ptr<PlannerNode> PlannerExplorerButton::decrement(bool pickNext) {
  if (_nodeList.empty()) return nullptr;
  const std::size_t left = _nodeList.size() - 1;
  if (left == 0) setAlpha(0);
  mc->path<TextField>("mcLevel.tLabel")->setText(std::to_string(left));
  const auto& planner = PLANNER::basePlanner().popup();
  // The next building of the group follows the pointer at once.
  if (left > 0 && pickNext && planner && planner->designView)
    planner->designView->addInventoryItem(_nodeList[left - 1]);
  else
    frameOf(*this)->gotoAndStop("off");
  std::shared_ptr<PlannerNode> last = _nodeList.back();
  _nodeList.pop_back();
  return last;
}

// The button bearing the given name keeps its state; any other loses its selection and its lit
// frame.
void PlannerExplorerButton::cleanSelection(const std::string& name) {
  if (name == displayName()) return;
  _clicked = false;
  frameOf(*this)->gotoAndStop("off");
}

// A value of -1 flips the selection, 0 clears it and any other value sets it.
void PlannerExplorerButton::toggleSelection(int value) {
  _clicked = value == -1 ? !_clicked : value != 0;
  frameOf(*this)->gotoAndStop(_clicked ? "on" : "off");
}

void PlannerExplorerButton::clear() {
  _nodeList.clear();
  remove();
}

void PlannerExplorerButton::onClick(Event& e) {
  // A hidden button lies stacked on its collapsed header: the click is the header's.
  if (!shown() || _nodeList.empty()) return;
  toggleSelection();
  // Without this the click would rise to the header and collapse the group. The explorer's click
  // listener is skipped too, so the handler made in listenTo() does the layout instead.
  e.stopPropagation();
  dispatchEvent(BasePlannerNodeEvent(PlannerExplorer::EXPLORER_ITEM_CLICK, _nodeList.back()));
}

void PlannerExplorerButton::onRollOver(Event& e) {
  if (!shown() || _nodeList.empty()) return;
  frameOf(*this)->gotoAndStop("on");
  e.stopPropagation();
  // Hovering reports the first node of the group, whereas a click sends the last.
  dispatchEvent(BasePlannerNodeEvent(PlannerExplorer::EXPLORER_ITEM_OVER, _nodeList.front()));
}

void PlannerExplorerButton::onRollOut(Event& e) {
  if (!shown() || _nodeList.empty()) return;
  // A selected button stays lit after the pointer leaves.
  if (!_clicked) frameOf(*this)->gotoAndStop("off");
  e.stopPropagation();
  dispatchEvent(BasePlannerNodeEvent(PlannerExplorer::EXPLORER_ITEM_OUT, _nodeList.front()));
}

// ---- header ---------------------------------------------------------------------------

std::shared_ptr<PlannerExplorerHeader> PlannerExplorerHeader::create(const std::string& category) {
  auto h = std::make_shared<PlannerExplorerHeader>();
  h->listen();
  h->_category = category;
  h->mc = uiLibrary().create<clips::LibraryClip>(kArt);
  h->addChild(h->mc);
  h->setButtonMode(true);
  const std::size_t index = PlannerExplorer::categoryIndex(category);
  h->mc->child<TextField>("tLabel")->setText(
      KEYS::Get(index < std::size(kTitles) ? kTitles[index] : "basePlanner_catMisc"));
  // Only the label is shut off here, because the buttons added later are children too and need
  // their own pointer events.
  h->mc->child<TextField>("tLabel")->setMouseEnabled(false);
  h->mc->child<DisplayObject>("mcCarrot")->setRotation(kExpanded);
  h->mc->child<clips::LibraryClip>("mcBG")->gotoAndStop(category);
  frameOf(*h)->gotoAndStop("off");
  h->showArrow();
  return h;
}

void PlannerExplorerHeader::showArrow() { mc->child<DisplayObject>("mcCarrot")->setVisible(!_elementList.empty()); }

// Nodes sharing a display name share one button, so a second one only raises the count. A new
// button is sorted in by display name but gets its position only at the next rePosition().
std::shared_ptr<PlannerExplorerButton> PlannerExplorerHeader::addElement(const std::shared_ptr<PlannerNode>& node) {
  for (const auto& b : _elementList)
    if (b->displayName() == node->displayName) {
      b->increment(node);
      return b;
    }
  auto b = PlannerExplorerButton::create(node);
  _elementList.push_back(b);
  std::stable_sort(_elementList.begin(), _elementList.end(),
                   [](const auto& l, const auto& r) { return l->displayName() < r->displayName(); });
  b->setAlpha(_collapsed ? 0 : 1);
  addChild(b);
  showArrow();
  return b;
}

void PlannerExplorerHeader::removeNode(const std::shared_ptr<PlannerNode>& node) {
  auto it = std::find_if(_elementList.begin(), _elementList.end(),
                         [&](const auto& b) { return b->displayName() == node->displayName; });
  if (it == _elementList.end()) return;
  // A copy of the pointer keeps the button alive and valid as the value to erase once its slot in
  // the list is gone.
  const std::shared_ptr<PlannerExplorerButton> b = *it;
  b->decrement();
  if (b->numBuildings() > 0) return;
  // Out of view and out of the list; it stays a child until the header is cleared.
  b->setAlpha(0);
  b->setVisible(false);
  std::erase(_elementList, b);
  showArrow();
}

// Stacks the buttons and returns the height they take, without the header's own art. Each button's
// height is added before it is placed, so two buttons 20 high land at 20 and 40 and the result is
// 40. A collapsed header puts them all at 0 and returns 0.
double PlannerExplorerHeader::rePosition() {
  double height = 0;
  for (const auto& b : _elementList) {
    if (_collapsed) {
      b->setPosition(0, 0);
      continue;
    }
    height += b->height();
    b->setPosition(0, height);
  }
  return height;
}

void PlannerExplorerHeader::deselectChildren(const std::string& name) {
  for (const auto& b : _elementList) b->cleanSelection(name);
}

void PlannerExplorerHeader::clear() {
  for (const auto& b : _elementList) b->clear();
  _elementList.clear();
  showArrow();
  // Walks backwards so that a removal does not shift the indexes still to visit. This also drops
  // emptied buttons that removeNode() left as children.
  for (int i = numChildren() - 1; i >= 0; --i)
    if (getChildAt(i) != mc) removeChildAt(i);
}

// Changes only alpha and the arrow; the gap closes when the same click reaches the explorer and
// runs reposition().
void PlannerExplorerHeader::toggle() {
  _collapsed = !_collapsed;
  for (const auto& b : _elementList) b->setAlpha(_collapsed ? 0 : 1);
  mc->child<DisplayObject>("mcCarrot")->setRotation(_collapsed ? kCollapsed : kExpanded);
  dispatchEvent(Event(PlannerExplorer::EXPLORER_CHANGE));
}

void PlannerExplorerHeader::onClick(Event&) { toggle(); }

void PlannerExplorerHeader::onRollOver(Event&) { frameOf(*this)->gotoAndStop("on"); }

void PlannerExplorerHeader::onRollOut(Event&) { frameOf(*this)->gotoAndStop("off"); }

// ---- explorer -------------------------------------------------------------------------

std::shared_ptr<PlannerExplorer> PlannerExplorer::create(std::shared_ptr<PlannerNodeList> inventoryData) {
  auto e = std::make_shared<PlannerExplorer>(std::move(inventoryData));
  e->build();
  return e;
}

PlannerExplorer::PlannerExplorer(std::shared_ptr<PlannerNodeList> inventoryData)
    : _inventoryData(std::move(inventoryData)) {}

// Misc maps to 6, one past the last header, which callers test against kMiscIndex before indexing
// _headers.
std::size_t PlannerExplorer::categoryIndex(const std::string& category) {
  for (std::size_t i = 0; i < kCategories.size(); ++i)
    if (category == kCategories[i]) return i;
  return category == PlannerNode::TYPE_MISC ? kMiscIndex : 0;
}

// Runs from create() and not from the constructor, since weak_from_this() yields nothing until a
// shared pointer owns the object.
void PlannerExplorer::build() {
  addChild(canvas_);
  canvas_->addChild(headersLayer_);
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  for (std::size_t i = 0; i < _headers.size(); ++i) {
    _headers[i] = PlannerExplorerHeader::create(kCategories[i]);
    headersLayer_->addChild(_headers[i]);
    _headers[i]->addEventListener(EXPLORER_CHANGE, [weak](Event&) {
      if (auto self = std::static_pointer_cast<PlannerExplorer>(weak.lock()))
        self->dispatchEvent(Event(BasePlannerPopup::EXPLORER_UPDATE));
    });
  }
  // Any click that no button kept for itself, header clicks included, lays the list out again.
  clicks_ = addEventListener(events::kClick, [weak](Event&) {
    if (auto self = std::static_pointer_cast<PlannerExplorer>(weak.lock())) self->reposition();
  });
}

// Orders by name, then level. As setup() fills the buttons in this order, levels 1, 3, 2 of one
// name become 1, 2, 3, and a click offers level 3 first.
void PlannerExplorer::sortInventory() {
  std::stable_sort(_inventoryData->begin(), _inventoryData->end(), [](const auto& a, const auto& b) {
    if (a->name != b->name) return a->name < b->name;
    return a->level < b->level;
  });
}

void PlannerExplorer::setup() {
  sortInventory();
  // Iterates over a copy because addElement() sorts the shared list on each call, which would move
  // entries under the loop.
  const PlannerNodeList nodes = *_inventoryData;
  for (const auto& node : nodes) addElement(node, false, false);
  reposition();
}

void PlannerExplorer::redraw() {
  for (const auto& h : _headers) h->clear();
  setup();
}

// Empties the headers but leaves the shared inventory list as it is. The click listener is
// registered only in build(), so a later setup() does not bring it back.
void PlannerExplorer::clear() {
  for (const auto& h : _headers) h->clear();
  reposition();
  if (clicks_) removeEventListener(clicks_);
  clicks_ = {};
}

void PlannerExplorer::listenTo(const std::shared_ptr<PlannerExplorerButton>& button) {
  // A weak pointer avoids an ownership cycle, as the explorer holds the header, the header the
  // button and the button these listeners.
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  auto pass = [weak](const char* as, bool remember) {
    return [weak, as, remember](Event& e) {
      auto self = std::static_pointer_cast<PlannerExplorer>(weak.lock());
      auto* n = e.as<BasePlannerNodeEvent>();
      if (!self || !n) return;
      if (remember) {
        // The name is stored before the event goes out, so a clearSelections() call made in
        // response spares the button just clicked.
        self->_lastClickedItem = n->node()->displayName;
        self->reposition();
      }
      self->dispatchEvent(BasePlannerNodeEvent(as, n->node()));
    };
  };
  button->addEventListener(EXPLORER_ITEM_CLICK, pass(BasePlannerPopup::EXPLORER_BUILDING_CLICK, true));
  button->addEventListener(EXPLORER_ITEM_OVER, pass(BasePlannerPopup::PLANNER_HINT, false));
  button->addEventListener(EXPLORER_ITEM_OUT, pass(BasePlannerPopup::PLANNER_HINT_HIDE, false));
}

// Null and misc nodes are dropped before anything changes, so they do not enter the inventory
// either. Pass append as false for nodes already in the inventory, as setup() does, or they would
// be listed twice.
void PlannerExplorer::addElement(const std::shared_ptr<PlannerNode>& node, bool relayout, bool append) {
  if (!node) return;
  const std::size_t index = categoryIndex(node->category);
  if (index >= kMiscIndex) return;
  std::shared_ptr<PlannerExplorerButton> button = _headers[index]->addElement(node);
  if (append) _inventoryData->push_back(node);
  // A list of one node means the button was just made, since emptied buttons leave the header.
  // Later nodes must not register the listeners again, or each click would be relayed several
  // times.
  if (button->isNew()) listenTo(button);
  sortInventory();
  if (relayout) reposition();
}

// A misc node has no header and is only erased from the inventory.
void PlannerExplorer::removeBuilding(const std::shared_ptr<PlannerNode>& node) {
  if (!node) return;
  const std::size_t index = categoryIndex(node->category);
  if (index < kMiscIndex) _headers[index]->removeNode(node);
  std::erase(*_inventoryData, node);
  reposition();
}

// Keeps the last clicked name selected unless forget is set, which empties that name first.
void PlannerExplorer::clearSelections(bool forget) {
  if (forget) _lastClickedItem.clear();
  for (const auto& h : _headers) h->deselectChildren(_lastClickedItem);
}

void PlannerExplorer::reposition() {
  double offset = 0;
  for (const auto& h : _headers) {
    h->setPosition(0, offset);
    // rePosition() leaves out the header's art, so it is added here: art 25 high above 40 of
    // buttons puts the next header 65 lower.
    offset += h->rePosition() + h->mc->height();
  }
}

}  // namespace qf
