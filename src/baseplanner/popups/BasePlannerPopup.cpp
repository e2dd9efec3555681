/*
 * Builds and runs the yard planner window, joining an explorer of unplaced buildings to a design
 * view of placed ones, both fed from one template. create() leads through Resize() to
 * configPopupTemplate(), which makes the controls on its first run and lays them out on each run.
 * The views report by events, and the handlers in listenToViews() pass nodes between them and then
 * recheck whether the layout may be applied. Saving, loading and applying are not done here: the
 * window dispatches a BasePlannerEvent for each. Unsaved changes are tracked by hasBeenSaved(),
 * which decides whether Hide() closes at once or asks first.
 */
#include "baseplanner/popups/BasePlannerPopup.hpp"

#include <algorithm>
#include <cmath>

#include "baseplanner/BasePlanner.hpp"
#include "baseplanner/PLANNER.hpp"
#include "baseplanner/PlannerNode.hpp"
#include "baseplanner/YardEnlargements.hpp"
#include "baseplanner/components/PlannerDesignView.hpp"
#include "baseplanner/components/PlannerExplorer.hpp"
#include "baseplanner/events/BasePlannerEvents.hpp"
#include "baseplanner/popups/transfer/BasePlannerTransferConfirmation.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/POPUPSETTINGS.hpp"
#include "ui/ScrollSet.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The order matters: wireTools() pairs each name with its tip by index.
constexpr const char* kTools[] = {"mcSelectMove", "mcStore", "mcExpand"};

struct ButtonRow {
  const char* place;
  const char* label;
  const char* tip;
};
// The rows are matched by index with the slots and click methods in wireButtons(), so a reordered
// row needs the same change there.
constexpr ButtonRow kButtons[] = {
    {"btnSave", "basePlanner_btnSave", "basePlanner_saveTool"},
    {"btnLoad", "basePlanner_btnLoad", "basePlanner_loadTool"},
    {"btnApply", "basePlanner_btnApply", "basePlanner_applyTool"},
    {"btnClear", "basePlanner_btnClear", "basePlanner_clearTool"},
};
// Entry i belongs to the placeholder named "check" followed by i + 1, so the first text goes with
// check1.
constexpr const char* kCheckTexts[] = {"basePlanner_groundrange", "basePlanner_aerialrange",
                                       "basePlanner_minerange", "basePlanner_moreinfo"};

clips::LibraryClipPtr part(const char* art) { return uiLibrary().create<clips::LibraryClip>(art); }

// A button made in the place of a placeholder, at its position and size.
std::shared_ptr<Button> buttonInPlace(const DisplayObjectPtr& placeholder, const char* key) {
  std::shared_ptr<Button> b = Button::create();
  b->SetupKey(key, false, placeholder->width(), placeholder->height());
  b->setPosition(placeholder->x(), placeholder->y());
  // Name and child index are taken over from the placeholder, so the button is found under the
  // same name and lies at the same depth. The index has to be read before the placeholder is
  // removed.
  b->setName(placeholder->name());
  if (DisplayObjectContainer* parent = placeholder->parent()) {
    const int index = parent->getChildIndex(placeholder.get());
    parent->removeChild(placeholder);
    parent->addChildAt(b, index);
  }
  return b;
}

// Also shuts off the mouse, unlike a bare Enabled(false), which changedPlannerData() uses to keep
// the Apply button clickable.
void greyOut(Button& b, bool on) {
  b.Enabled(on);
  b.setMouseEnabled(on);
}

}  // namespace

// The window is built in two steps because the wiring calls weak_from_this(), which is still empty
// inside the constructor. Resize() makes the controls once a shared pointer owns the window.
std::shared_ptr<BasePlannerPopup> BasePlannerPopup::create(std::shared_ptr<PlannerTemplate> working) {
  auto window = std::make_shared<BasePlannerPopup>(std::move(working));
  window->Resize();
  return window;
}

BasePlannerPopup::BasePlannerPopup(std::shared_ptr<PlannerTemplate> working) : template_(std::move(working)) {}

BasePlannerPopup::~BasePlannerPopup() = default;

// The target is usually a child of the window, so the listener holds the window weakly to avoid an
// ownership cycle. The locked pointer keeps the window alive while fn runs, even if fn closes it.
template <class F>
void BasePlannerPopup::onClick(const DisplayObjectPtr& target, F fn) {
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  target->addEventListener(events::kClick, [weak, fn](Event& e) {
    if (auto self = std::static_pointer_cast<BasePlannerPopup>(weak.lock())) fn(*self, e);
  });
}

// ---- layout ---------------------------------------------------------------------------

void BasePlannerPopup::Resize() {
  // configPopupTemplate() must run first, because it creates frame_ on the first call and gives it
  // the size read below. With a centre at x 500 and a frame 800 wide, the window goes to x 100.
  const Rect& screen = GLOBAL::_SCREEN();
  configPopupTemplate(screen.width - kScreenInset, screen.height - kScreenInset);
  const Point centre = GLOBAL::_SCREENCENTER();
  const Rect box = frame_->layoutRect();
  // Centred: a shift would push the frame's right corners and close box off the stage.
  setPosition(centre.x - box.width / 2, centre.y - box.height / 2);
}

// Runs once, from the first configPopupTemplate(). The parts come first, then the two views, then
// the wiring, since the wiring looks up children of the bars and listenToViews() needs both views.
void BasePlannerPopup::makeControls() {
  guide_ = part("BasePlannerPopup_CLIP");
  sideBarHeader_ = part("BasePlannerPopup_ExplorerHeader");
  sideBar_ = part("BasePlannerPopup_ExplorerContainer");
  canvasArea_ = part("BasePlannerPopup_DisplayViewContainer");
  bottomBar_ = part("BasePlannerPopup_BottomLayout");
  toolsBar_ = part("BasePlannerPopup_ToolsLayout");
  zoomBar_ = part("BasePlannerPopup_ZoomLayout");
  toolTipMenu = part("BasePlannerPopup_ToolTip");
  fullScreen_ = part("buttonFullscreenFrame_CLIP");
  frame_ = createBoundClip<frame>("window_frame");
  // The order is the stacking order: the frame lies at the bottom and the tooltip above everything
  // else.
  for (const auto& p : {DisplayObjectPtr(frame_), DisplayObjectPtr(guide_), DisplayObjectPtr(sideBarHeader_),
                        DisplayObjectPtr(sideBar_), DisplayObjectPtr(canvasArea_), DisplayObjectPtr(bottomBar_),
                        DisplayObjectPtr(toolsBar_), DisplayObjectPtr(zoomBar_), DisplayObjectPtr(fullScreen_),
                        DisplayObjectPtr(toolTipMenu)})
    addChild(p);

  sideBarHeader_->child<TextField>("tLabel")->setText(KEYS::Get("basePlanner_explorerHeader"));
  // The explorer under its mask, with a scroll bar in place of the drawn one.
  auto explorerHolder = sideBar_->child<DisplayObjectContainer>("canvas");
  // The drawn child stays in the holder but is flattened, so it adds no height to what the scroll
  // bar moves.
  if (explorerHolder->numChildren() > 0) explorerHolder->getChildAt(0)->setHeight(0);
  buildingExplorer = PlannerExplorer::create(template_->inventoryData);
  explorerHolder->addChild(buildingExplorer);
  buildingExplorer->setup();
  explorerHolder->setMask(sideBar_->child<DisplayObject>("canvasmask"));
  sideBar_->child<DisplayObject>("mcScroller")->setVisible(false);
  // The rims lie over the explorer and the canvas and must not take their presses.
  for (const auto& rim : {sideBar_->child<DisplayObject>("mcframe"), canvasArea_->child<DisplayObject>("mcframe")})
    rim->setMouseEnabled(false);
  scroll_ = ScrollSetV::create(explorerHolder, sideBar_->child<DisplayObject>("canvasmask"));
  sideBar_->addChild(scroll_);

  designView = PlannerDesignView::create(template_->displayData);
  auto viewHolder = canvasArea_->child<DisplayObjectContainer>("canvas");
  viewHolder->addChild(designView);
  viewHolder->setMask(canvasArea_->child<DisplayObject>("canvasmask"));
  canvasArea_->child<DisplayObject>("mcframemask")->setVisible(false);
  designView->setup();

  // The tooltip lies on top, so it must not take the mouse; otherwise it could cause a roll-out on
  // whatever lies beneath it.
  toolTipMenu->setMouseEnabled(false);
  toolTipMenu->setMouseChildren(false);
  toolTipMenu->setVisible(false);

  wireButtons();
  wireTools();
  wireZoom();
  wireCheckboxes();
  listenToViews();
  onClick(fullScreen_, [](BasePlannerPopup&, Event&) { GLOBAL::goFullScreen(); });
  // Called with the current value to set up the Save button, which exists only after
  // wireButtons(). If the flag is false, this also counts one edit.
  hasBeenSaved(_hasBeenSaved);
}

// Safe to repeat for each new size: apart from the first call it only resizes and moves existing
// parts. The positions follow from each other, side bar first, then canvas, then the bars placed
// around the canvas.
void BasePlannerPopup::configPopupTemplate(double width, double height) {
  if (!built_) makeControls();
  frame_->setPosition(0, 0);
  frame_->setLayoutSize(width, height);
  frame_->Setup(true);
  auto guideBG = guide_->child<DisplayObject>("guideBG");
  guideBG->setWidth(width);
  guideBG->setHeight(height);

  const double sideX = kMarginLeft, sideY = kMarginTop + kHeaderMargin;
  sideBarHeader_->setPosition(sideX, kMarginTop);
  sideBar_->setPosition(sideX, sideY);
  // Held at 0 for windows too low for the margins: a height of 100 with the bar starting at 80 and
  // a bottom margin of 30 would otherwise give -10.
  const double sideH = std::max(0.0, height - sideY - kMarginBottom);
  for (const char* name : {"canvasmask", "mcframe", "bg"}) {
    auto p = sideBar_->child<DisplayObject>(name);
    p->setWidth(_PLANNER_SIDEBAR_WIDTH);
    p->setHeight(sideH);
  }

  // The canvas takes what the side bar leaves of the width, and in height it gives up a strip for
  // the bottom bar.
  const double areaX = sideX + _PLANNER_SIDEBAR_WIDTH + kSpacing, areaY = kMarginTop;
  const double areaW = std::max(0.0, width - areaX - kMarginRight);
  const double areaH = std::max(0.0, height - areaY - kMarginBottom - _PLANNER_BOTTOMBAR_SPACING);
  canvasArea_->setPosition(areaX, areaY);
  for (const char* name : {"canvasmask", "mcframemask", "mcframe"}) {
    auto p = canvasArea_->child<DisplayObject>(name);
    p->setWidth(areaW);
    p->setHeight(areaH);
  }
  // Called after the canvas masks have their new size, so the view is centred for the new layout.
  designView->recenter();

  bottomBar_->setPosition(width - kBottomBarFromRight, areaY + areaH + kSpacing / 2);
  toolsBar_->setPosition(areaX + kToolsFromLeft, areaY + kSpacing);
  zoomBar_->setPosition(areaX + kZoomFromLeft, areaY + kToolsFromLeft + kSpacing);
  fullScreen_->setPosition(width - kMarginRight - fullScreen_->width() - 40, kMarginTop);
  // This point is the middle of the tooltip, not its corner, because showToolTip() lays the label
  // out around the origin.
  toolTipMenu->setPosition(areaX + areaW / 2, areaY + areaH - kTooltipAboveBottom);
  placeZoomThumb();
  if (built_) remeasureScroll();
  // Set last, so the controls are not made again and later calls also remeasure the scroll bar.
  built_ = true;
}

// ---- buttons --------------------------------------------------------------------------

void BasePlannerPopup::wireButtons() {
  // Both arrays run parallel to kButtons: index 2 joins the btnApply row, the _bApply slot and
  // requestApply().
  std::shared_ptr<Button>* slots[] = {&_bSave, &_bLoad, &_bApply, &_bClear};
  void (BasePlannerPopup::*clicks[])() = {&BasePlannerPopup::requestSave, &BasePlannerPopup::requestLoad,
                                          &BasePlannerPopup::requestApply, &BasePlannerPopup::requestClear};
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const ButtonRow& row = kButtons[i];
    std::shared_ptr<Button> b = buttonInPlace(bottomBar_->child<DisplayObject>(row.place), row.label);
    *slots[i] = b;
    // Looked up once and copied into the listener, so the tip keeps the text it had when the
    // window was made.
    const std::string tip = KEYS::Get(row.tip);
    const auto click = clicks[i];
    onClick(b, [click](BasePlannerPopup& w, Event&) { (w.*click)(); });
    const std::weak_ptr<DisplayObject> weak = weak_from_this();
    b->addEventListener(events::kRollOver, [weak, tip](Event&) {
      if (auto w = std::static_pointer_cast<BasePlannerPopup>(weak.lock())) w->showToolTip(tip);
    });
    b->addEventListener(events::kRollOut, [weak](Event&) {
      if (auto w = std::static_pointer_cast<BasePlannerPopup>(weak.lock())) w->hideToolTip();
    });
  }
  // Apply and Clear stay usable without saving; only the two buttons that need stored layouts are
  // switched off here.
  if (!BasePlanner::canSave()) {
    greyOut(*_bSave, false);
    greyOut(*_bLoad, false);
  }
}

// Checked again here because the prompts also call this method, and because hasBeenSaved() sets
// the Save button by BASE::isOutpost() alone.
void BasePlannerPopup::requestSave() {
  if (!BasePlanner::canSave()) return;
  dispatchEvent(BasePlannerEvent(BasePlannerEvent::SAVE));
}

void BasePlannerPopup::requestLoad() {
  if (!BasePlanner::canSave()) return;
  dispatchEvent(BasePlannerEvent(BasePlannerEvent::LOAD));
}

void BasePlannerPopup::requestApply() {
  // Worked out afresh at the click, so the decision rests on the unplaced list as it is now and
  // not on the last event.
  changedPlannerData();
  if (_isTemplateApplicable)
    dispatchEvent(BasePlannerEvent(BasePlannerEvent::APPLY));
  else
    GLOBAL::Message(KEYS::Get("basePlanner_cantApply"));
}

// A layout may be applied when nothing but decorations and misc nodes is left unplaced. An empty
// list passes too, while a single node of another category is enough to refuse.
void BasePlannerPopup::changedPlannerData() {
  const PlannerNodeList& unplaced = *template_->inventoryData;
  _isTemplateApplicable = std::all_of(unplaced.begin(), unplaced.end(), [](const std::shared_ptr<PlannerNode>& n) {
    return n->category == PlannerNode::TYPE_DECORATION || n->category == PlannerNode::TYPE_MISC;
  });
  // Greyed while refused, yet still clickable, so the click can say why.
  if (_bApply) _bApply->Enabled(_isTemplateApplicable);
}

void BasePlannerPopup::hasBeenSaved(bool saved) {
  _hasBeenSaved = saved;
  // Counts the calls that report unsaved changes; saving does not set it back to zero.
  if (!saved) ++_edits;
  if (_bSave) greyOut(*_bSave, !BASE::isOutpost());
}

// ---- tools ----------------------------------------------------------------------------

clips::LibraryClipPtr BasePlannerPopup::tool(const char* name) const { return toolsBar_->child<clips::LibraryClip>(name); }

void BasePlannerPopup::wireTools() {
  // The listeners below capture this weak pointer, since the tools are descendants of the window
  // and must not own it.
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  const char* tips[] = {"basePlanner_moveTool", "basePlanner_storageTool", "basePlanner_expandTool"};
  for (std::size_t i = 0; i < std::size(kTools); ++i) {
    clips::LibraryClipPtr t = tool(kTools[i]);
    t->gotoAndStop(1);
    t->setButtonMode(true);
    // The drawn parts inside a tool take no mouse events of their own, so hovering and clicking
    // count for the tool as a whole.
    t->setMouseChildren(false);
    const std::string tip = KEYS::Get(tips[i]);
    // The tool is held weakly: its own listener owning it would keep it alive for ever.
    const std::weak_ptr<clips::LibraryClip> weakTool = t;
    t->addEventListener(events::kRollOver, [weak, weakTool, tip](Event&) {
      auto w = std::static_pointer_cast<BasePlannerPopup>(weak.lock());
      auto tool = weakTool.lock();
      if (!w || !tool) return;
      tool->gotoAndStop("over");
      w->showToolTip(tip);
    });
    t->addEventListener(events::kRollOut, [weak](Event&) {
      auto w = std::static_pointer_cast<BasePlannerPopup>(weak.lock());
      if (!w) return;
      // Goes through the refresh rather than straight to "out", so that the selected tool stays
      // lit when the pointer leaves it.
      w->refreshToolFrames();
      w->hideToolTip();
    });
  }
  onClick(tool("mcSelectMove"), [](BasePlannerPopup& w, Event&) { w.selectTool(PlannerDesignView::TOOL_SELECTMOVE); });
  onClick(tool("mcStore"), [](BasePlannerPopup& w, Event&) { w.selectTool(PlannerDesignView::TOOL_STORE); });
  onClick(tool("mcExpand"), [](BasePlannerPopup& w, Event&) { w.expand(); });
  refreshToolFrames();
}

void BasePlannerPopup::selectTool(const std::string& which) {
  designView->setTool(which);
  refreshToolFrames();
}

// Puts each tool to "out" and then lights the current one, so no earlier highlight is left behind.
// The expand tool follows the yard instead: at the largest enlargement it shows "off" and takes no
// mouse, otherwise it appears only in the main yards. Call this after anything that may change the
// tool or the enlargement.
void BasePlannerPopup::refreshToolFrames() {
  for (const char* name : kTools) tool(name)->gotoAndStop("out");
  if (designView->currentTool == PlannerDesignView::TOOL_SELECTMOVE) tool("mcSelectMove")->gotoAndStop("over");
  if (designView->currentTool == PlannerDesignView::TOOL_STORE) tool("mcStore")->gotoAndStop("over");
  clips::LibraryClipPtr expander = tool("mcExpand");
  if (ownedEnlargements() == kLargestEnlargement) {
    expander->setVisible(true);
    expander->gotoAndStop("off");
    expander->setMouseEnabled(false);
  } else {
    expander->setVisible(BASE::isMainYardOrAshdeepMainYard());
    expander->setMouseEnabled(true);
  }
}

// Repeats the conditions of refreshToolFrames(), as the tool's frame may be older than the yard's
// state. The wait starts only if the store did open.
void BasePlannerPopup::expand() {
  if (ownedEnlargements() == kLargestEnlargement || !BASE::isMainYardOrAshdeepMainYard()) return;
  STORE::ShowB(1, 1, {"ENL"});
  if (STORE::_open()) waitForStore();
}

void BasePlannerPopup::waitForStore() {
  // One wait at a time: a second listener would overwrite the id in storeWait_, and the first
  // could then no longer be removed.
  if (storeWait_) return;
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  // Once the store has left the screen, the yard's bounds follow whatever was bought.
  storeWait_ = addEventListener(events::kEnterFrame, [weak](Event&) {
    auto w = std::static_pointer_cast<BasePlannerPopup>(weak.lock());
    // Checked on each frame while the store is open. The listener then takes itself off, so the
    // redraw happens once per visit to the store.
    if (!w || STORE::_open()) return;
    w->removeEventListener(w->storeWait_);
    w->storeWait_ = {};
    w->designView->redraw();
    w->refreshToolFrames();
  });
}

// ---- zoom and switches ----------------------------------------------------------------

clips::LibraryClipPtr BasePlannerPopup::zoomThumb() const { return zoomBar_->child<clips::LibraryClip>("scrollbar"); }

// Maps the zoom range onto the thumb's track in a straight line. With limits of 1 and 3, a zoom of
// 2 gives a share of 0.5 and the thumb sits midway between kThumbAtMin and kThumbAtMax.
double BasePlannerPopup::thumbY(double zoom) {
  const double share = (zoom - PlannerDesignView::zoomMin) / (PlannerDesignView::zoomMax - PlannerDesignView::zoomMin);
  return kThumbAtMin + (kThumbAtMax - kThumbAtMin) * share;
}

void BasePlannerPopup::placeZoomThumb() { zoomThumb()->setY(thumbY(PlannerDesignView::zoomValue())); }

void BasePlannerPopup::wireZoom() {
  onClick(zoomBar_->child<DisplayObject>("btnUp"), [](BasePlannerPopup& w, Event&) { w.zoomIn(); });
  onClick(zoomBar_->child<DisplayObject>("btnDown"), [](BasePlannerPopup& w, Event&) { w.zoomOut(); });
}

// The last step is shortened to end on the limit: from 1.9 with a step of 0.25 and a maximum of 2,
// the zoom becomes 2 and not 2.15.
void BasePlannerPopup::zoomIn() {
  const double z = PlannerDesignView::zoomValue();
  if (z < PlannerDesignView::zoomMax)
    designView->setZoom(std::min(z + PlannerDesignView::zoomStep, PlannerDesignView::zoomMax));
  placeZoomThumb();
}

// The mirror of zoomIn(): the last step is cut short at zoomMin. The thumb is placed again even if
// the zoom did not change.
void BasePlannerPopup::zoomOut() {
  const double z = PlannerDesignView::zoomValue();
  if (z > PlannerDesignView::zoomMin)
    designView->setZoom(std::max(z - PlannerDesignView::zoomStep, PlannerDesignView::zoomMin));
  placeZoomThumb();
}

void BasePlannerPopup::wireCheckboxes() {
  for (std::size_t i = 0; i < checkboxes.size(); ++i) {
    const std::string name = "check" + std::to_string(i + 1);
    DisplayObjectPtr placeholder = bottomBar_->findChild<DisplayObject>(name);
    // A bottom bar without this placeholder is accepted; the slot in checkboxes then stays empty,
    // so code that reads the array has to allow for null.
    if (!placeholder) continue;
    checkboxes[i] = Checkbox::Replace(placeholder);
    if (auto text = bottomBar_->findChild<TextField>(name + "_txt")) text->setText(KEYS::Get(kCheckTexts[i]));
    const std::weak_ptr<DisplayObject> weak = weak_from_this();
    // Weak for the same reason as the tools: a checkbox owned by its own listener would never be
    // freed.
    const std::weak_ptr<Checkbox> box = checkboxes[i];
    checkboxes[i]->addEventListener(Checkbox::CHECK_EVENT, [weak, box](Event&) {
      auto w = std::static_pointer_cast<BasePlannerPopup>(weak.lock());
      if (auto b = box.lock(); w && b) w->designView->toggleView(*b);
    });
  }
}

// ---- tooltip --------------------------------------------------------------------------

void BasePlannerPopup::showToolTip(const std::string& text) {
  // The text is first set without wrapping, only to learn its one-line width. Wrapping is then
  // turned on, so that a box higher than one line shows that the width is still too small.
  auto label = toolTipMenu->child<TextField>("tLabel");
  label->setAutoSize(TextFieldAutoSize::Center);
  label->setWordWrap(false);
  label->setText(text);
  // Widened until the text is one line; never past the text's own one-line width, which the
  // steps reach, so a text that no width puts on one line still ends.
  const double oneLine = label->textWidth() + 4;
  label->setWordWrap(true);
  label->setWidth(kTooltipStartWidth);
  // With a start width of 100, steps of 20 and a one-line width of 150, the box grows to 120, 140
  // and at most 160, where the second condition stops it.
  while (label->boxHeight() > kTooltipLineHeight && label->boxWidth() < oneLine)
    label->setWidth(label->boxWidth() + kTooltipStep);
  label->setPosition(-label->boxWidth() / 2, -label->boxHeight() / 2);
  auto bg = toolTipMenu->child<clips::LibraryClip>("mcBG");
  // The background follows the label's final width but never gets lower than its own drawing.
  bg->resizeArt(label->boxWidth() + kTooltipPad, std::max(bg->artHeight(), label->boxHeight() + 4));
  toolTipMenu->setVisible(true);
}

void BasePlannerPopup::hideToolTip() { toolTipMenu->setVisible(false); }

// ---- the views' events ----------------------------------------------------------------

void BasePlannerPopup::listenToViews() {
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  // Wraps a handler that takes a node; events that carry none are dropped. The handlers are plain
  // function pointers and so cannot capture anything, which leaves the window reachable only
  // through the weak pointer.
  auto withNode = [weak](void (*fn)(BasePlannerPopup&, const std::shared_ptr<PlannerNode>&)) {
    return [weak, fn](Event& e) {
      auto w = std::static_pointer_cast<BasePlannerPopup>(weak.lock());
      if (auto* n = e.as<BasePlannerNodeEvent>(); w && n) fn(*w, n->node());
    };
  };
  auto plain = [weak](void (*fn)(BasePlannerPopup&)) {
    return [weak, fn](Event&) {
      if (auto w = std::static_pointer_cast<BasePlannerPopup>(weak.lock())) fn(*w);
    };
  };
  buildingExplorer->addEventListener(EXPLORER_BUILDING_CLICK,
                                     withNode([](BasePlannerPopup& w, const std::shared_ptr<PlannerNode>& n) {
                                       // The earlier selection is dropped before the picked node
                                       // goes to the design view, so that two buildings are not in
                                       // hand together.
                                       w.designView->removeSelection();
                                       w.designView->addInventoryItem(n);
                                       w.changedPlannerData();
                                       w.refreshToolFrames();
                                     }));
  buildingExplorer->addEventListener(EXPLORER_UPDATE, plain([](BasePlannerPopup& w) {
                                       // The explorer's content may have changed in height, so the
                                       // scroll bar is measured again along with the other checks.
                                       w.remeasureScroll();
                                       w.changedPlannerData();
                                       w.refreshToolFrames();
                                     }));
  auto hint = withNode([](BasePlannerPopup& w, const std::shared_ptr<PlannerNode>& n) {
    // Pointer and bounds are both taken in the tooltip's own coordinates, so they can be compared
    // directly. While the pointer is over a visible tip the hint is ignored, which keeps the tip
    // from changing under it.
    const Point p{w.toolTipMenu->mouseX(), w.toolTipMenu->mouseY()};
    const bool overTip = w.toolTipMenu->visible() && w.toolTipMenu->getBounds(w.toolTipMenu.get()).contains(p.x, p.y);
    if (!overTip) w.showToolTip(n->displayNameFull);
  });
  auto hide = plain([](BasePlannerPopup& w) { w.hideToolTip(); });
  buildingExplorer->addEventListener(PLANNER_HINT, hint);
  buildingExplorer->addEventListener(PLANNER_HINT_HIDE, hide);
  designView->addEventListener(PLANNER_HINT, hint);
  designView->addEventListener(PLANNER_HINT_HIDE, hide);
  // A node placed on the canvas leaves the explorer, and the recheck follows because one building
  // fewer may now stand in the way of applying.
  designView->addEventListener(DESIGN_BUILDING_PLACE,
                               withNode([](BasePlannerPopup& w, const std::shared_ptr<PlannerNode>& n) {
                                 w.buildingExplorer->removeBuilding(n);
                                 w.changedPlannerData();
                               }));
  // The way back: the node is added to the explorer, then taken out of the view's placed data, and
  // only then is the layout rechecked.
  designView->addEventListener(DESIGN_BUILDING_STORE,
                               withNode([](BasePlannerPopup& w, const std::shared_ptr<PlannerNode>& n) {
                                 w.buildingExplorer->addElement(n);
                                 w.designView->spliceDisplayData(n);
                                 w.changedPlannerData();
                               }));
  auto clearSelection = plain([](BasePlannerPopup& w) { w.buildingExplorer->clearSelections(); });
  designView->addEventListener(DESIGN_BUILDING_INVALID, clearSelection);
  designView->addEventListener(DESIGN_CLEAR_EXPLORER, clearSelection);
  designView->addEventListener(DESIGN_TOOL_UPDATE, plain([](BasePlannerPopup& w) { w.refreshToolFrames(); }));
  // This is the view's signal that the layout differs from what was saved; placing or storing
  // alone does not set the flag in the handlers above.
  designView->addEventListener(PlannerDesignView::STATE_CHANGE,
                               plain([](BasePlannerPopup& w) { w.hasBeenSaved(false); }));
}

void BasePlannerPopup::remeasureScroll() {
  if (scroll_) scroll_->checkResize();
}

// Brings both views up to date with the template. The scroll bar comes last because it depends on
// the explorer as redrawn.
void BasePlannerPopup::redraw() {
  buildingExplorer->redraw();
  designView->redraw();
  remeasureScroll();
}

void BasePlannerPopup::removeSelection() { designView->removeSelection(); }

// ---- prompts, closing, clearing -------------------------------------------------------

std::shared_ptr<BasePlannerTransferConfirmation> BasePlannerPopup::prompt(const char* cancelKey) {
  // Both prompts share this dialog and its text about unsaved changes. Confirm stands for saving,
  // while the cancel button, labelled by cancelKey, carries out the discard or the clearing.
  auto dialog = BasePlannerTransferConfirmation::create();
  dialog->setBody(KEYS::Get("basePlanner_unsaved"));
  dialog->bCancel()->SetupKey(cancelKey);
  POPUPS::Add(dialog);
  POPUPSETTINGS::AlignToCenter(*dialog);
  return dialog;
}

void BasePlannerPopup::closePrompt(std::shared_ptr<BasePlannerTransferConfirmation>& which) {
  if (!which) return;
  // Moved out of the member first, so the member is already null while POPUPS::Remove() runs and a
  // repeated close finds nothing to do. The local pointer keeps the dialog alive until the end,
  // even when the call comes from one of its own listeners.
  std::shared_ptr<BasePlannerTransferConfirmation> dialog = std::move(which);
  POPUPS::Remove(dialog);
}

// Closes at once if there is nothing to save or no way to save it; otherwise the user is asked
// first.
void BasePlannerPopup::Hide(Event*) {
  if (_hasBeenSaved || !BasePlanner::canSave()) {
    PLANNER::Hide();
    return;
  }
  // A prompt is already up, so a second close request does not stack another one.
  if (discardPrompt_) return;
  discardPrompt_ = prompt("basePlanner_btnDiscard");
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<BasePlannerPopup>(weak.lock()); };
  discardPrompt_->addEventListener(BasePlannerTransferConfirmation::CLOSE, [self](Event&) {
    if (auto w = self()) w->closePrompt(w->discardPrompt_);
  });
  // Asks for the save and leaves the planner open; closing it takes another Hide().
  discardPrompt_->addEventListener(BasePlannerTransferConfirmation::CONFIRM, [self](Event&) {
    auto w = self();
    if (!w) return;
    w->closePrompt(w->discardPrompt_);
    w->requestSave();
  });
  discardPrompt_->bCancel()->addEventListener(events::kClick, [self](Event&) {
    // Discarding means closing without a save request. The lock only tests that the window still
    // exists.
    if (self()) PLANNER::Hide();
  });
}

// Asks whether or not there are unsaved changes. Without saving, Confirm is greyed and its handler
// returns early, so going on through the cancel button is what remains.
void BasePlannerPopup::requestClear() {
  if (clearPrompt_) return;
  clearPrompt_ = prompt("basePlanner_btnClear");
  const bool saving = BasePlanner::canSave();
  greyOut(*clearPrompt_->bConfirm(), saving);
  const std::weak_ptr<DisplayObject> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<BasePlannerPopup>(weak.lock()); };
  clearPrompt_->addEventListener(BasePlannerTransferConfirmation::CLOSE, [self](Event&) {
    if (auto w = self()) w->closePrompt(w->clearPrompt_);
  });
  clearPrompt_->addEventListener(BasePlannerTransferConfirmation::CONFIRM, [self, saving](Event&) {
    auto w = self();
    if (!w || !saving) return;
    w->closePrompt(w->clearPrompt_);
    w->requestSave();
  });
  clearPrompt_->bCancel()->addEventListener(events::kClick, [self](Event&) {
    if (auto w = self()) w->clear();
  });
}

// Moves everything but misc nodes from the placed list to the unplaced one, walking from the back.
// Placed A, M, B with M a misc node ends as placed M and unplaced B, A.
void BasePlannerPopup::clear() {
  PlannerNodeList& placed = *template_->displayData;
  PlannerNodeList& unplaced = *template_->inventoryData;
  for (auto it = placed.rbegin(); it != placed.rend();) {
    if ((*it)->category == PlannerNode::TYPE_MISC) {
      ++it;
      continue;
    }
    unplaced.push_back(*it);
    // std::next(it).base() is the forward iterator to the very element it points at. erase()
    // returns the position after it, and turned back into a reverse iterator that yields the
    // element before the erased one, so none is skipped. The node has to be pushed first, as *it
    // is gone after the erase.
    it = std::make_reverse_iterator(placed.erase(std::next(it).base()));
  }
  // The views are redrawn only after both lists are final, and the scroll bar and the apply check
  // follow from that result.
  buildingExplorer->redraw();
  designView->redraw();
  remeasureScroll();
  changedPlannerData();
  placeZoomThumb();
  designView->redrawRanges();
  hasBeenSaved(false);
}

// Takes the window apart: the store wait and the prompts go first, so neither outlives the views
// they act on. Each view is shut down before it leaves its parent. The null checks let this run on
// a window whose controls were never made.
void BasePlannerPopup::Remove() {
  if (storeWait_) removeEventListener(storeWait_);
  storeWait_ = {};
  closePrompt(discardPrompt_);
  closePrompt(clearPrompt_);
  if (designView) {
    designView->remove();
    designView->removeFromParent();
  }
  if (canvasArea_) canvasArea_->removeFromParent();
  if (buildingExplorer) {
    buildingExplorer->clear();
    buildingExplorer->removeFromParent();
  }
  if (sideBar_) sideBar_->removeFromParent();
  if (frame_) frame_->Clear();
}

}  // namespace qf
