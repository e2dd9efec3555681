/*
 * Draws the classic planner window: a masked map holding one square per building, which can be
 * dragged, zoomed and overlaid with tower ranges. setup() prepares the layers and the mask, then
 * Setup() fills them and wires the controls. Pointer presses on the window start a drag that a
 * frame listener carries on until release, and Bounds() brings the map back within its limits
 * after each drag step or zoom. Closing goes through PLANNER, which calls Remove() before
 * detaching the window.
 */
#include "baseplanner/PLANNERPOPUP.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "baseplanner/PLANNER.hpp"
#include "baseplanner/YardEnlargements.hpp"
#include "baseplanner/plannerBuilding.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// Outline n stands for a yard with n - 1 expansions, so six expansions need seven outlines.
constexpr int kOutlines = 7;
constexpr int kLastExpansion = 6;

// Cut toward zero to a multiple of the step.
double toStep(double v, double step) { return std::trunc(v / step) * step; }


}  // namespace

std::shared_ptr<PLANNERPOPUP> PLANNERPOPUP::create() {
  clips::ClipLibrary& lib = uiLibrary();
  // The classes must be bound to their art before a clip is created from it; the check keeps a
  // second opening from binding again.
  if (!lib.bound(kArt)) lib.bind<PLANNERPOPUP>(kArt);
  if (!lib.bound(plannerBuilding::kArt)) lib.bind<plannerBuilding>(plannerBuilding::kArt);
  auto window = lib.create<PLANNERPOPUP>(kArt);
  window->Setup();
  return window;
}

// Makes the layers that Setup() adds squares to, so it has to run first. The ranges layer is added
// last and lies over the buildings.
void PLANNERPOPUP::setup() {
  gotoAndStop(1);
  child<TextField>("tName")->setAutoSize(TextFieldAutoSize::Left);
  InfoHide();
  _buildings = std::make_shared<Sprite>();
  _ranges = std::make_shared<Sprite>();
  _ranges->setVisible(false);
  for (const auto& layer : {_buildings, _ranges}) {
    layer->setMouseEnabled(false);
    mcMap()->addChild(layer);
  }
  child<TextField>("title_txt")->setHtmlText("<b>" + KEYS::Get("planner_title") + "</b>");
  // The map shows, and takes the pointer, only inside its viewport.
  auto viewport = std::make_shared<Shape>();
  viewport->graphics().beginFill(0xFFFFFF);
  viewport->graphics().drawRect(_windowRect.x, _windowRect.y, _windowRect.width, _windowRect.height);
  viewport->graphics().endFill();
  // The mask is a child of the window, not of the map, so it stays put while the map moves and
  // scales beneath it.
  addChildAt(viewport, getChildIndex(mcMap().get()));
  mcMap()->setMask(viewport);
}

std::shared_ptr<Button> PLANNERPOPUP::button(const char* name) const { return child<Button>(name); }

void PLANNERPOPUP::Setup() {
  const clips::LibraryClipPtr map = mcMap();
  // Puts the map's origin at the middle of the viewport: 35 + 565 / 2 = 317.5 across and 65 + 425
  // / 2 = 277.5 down.
  map->setPosition(_windowRect.x + _windowRect.width / 2, _windowRect.y + _windowRect.height / 2);
  if (!built_) {
    // The window stores these listeners, so a strong pointer in them would keep it alive for good.
    // shared_from_this() also needs an owner, which is why this runs after create() holds the
    // window.
    std::weak_ptr<PLANNERPOPUP> weak = std::static_pointer_cast<PLANNERPOPUP>(shared_from_this());
    addEventListener(events::kMouseDown, [weak](Event& e) {
      if (auto w = weak.lock()) w->DragStart(&e);
    });
    addEventListener(events::kMouseUp, [weak](Event& e) {
      if (auto w = weak.lock()) w->DragStop(&e);
    });
    // While a building is carried, any click on the window is its drop.
    addEventListener(events::kClick, [weak](Event& e) {
      if (auto w = weak.lock())
        if (plannerBuilding* square = w->carried()) square->ClickB(&e);
    });
    built_ = true;
  }
  map->setScale(_zoom);
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b) continue;
    std::shared_ptr<plannerBuilding> square = plannerBuilding::create(*b, *this, _ranges);
    _buildings->addChild(square);
    squares_.push_back(square);
  }
  setupButtons();
  setupOutlines();
}

void PLANNERPOPUP::setupButtons() {
  std::weak_ptr<PLANNERPOPUP> weak = std::static_pointer_cast<PLANNERPOPUP>(shared_from_this());
  auto zoomOut = button("bZoom1"), zoomIn = button("bZoom2"), ranges = button("bRanges");
  zoomOut->SetupKey("planner_zoomout_btn");
  zoomIn->SetupKey("planner_zoomin_btn");
  // Exact comparison of doubles works because _zoom starts at a step's value and zoomAfter()
  // returns only steps or the value it was given.
  zoomOut->Enabled(_zoom != kZoomSteps[0]);
  zoomIn->Enabled(_zoom != kZoomSteps[2]);
  for (const auto& b : {zoomOut, zoomIn})
    b->addEventListener(events::kClick, [weak](Event& e) {
      if (auto w = weak.lock()) w->ToggleZoom(&e);
    });
  ranges->SetupKey(_toggleRanges ? "planner_hideranges_btn" : "planner_showranges_btn");
  ranges->addEventListener(events::kClick, [weak](Event& e) {
    if (auto w = weak.lock()) w->ToggleRanges(&e);
  });
  // The layout's own controls: the guide's first page and closing.
  button("bHelp")->addEventListener(events::kClick, [weak](Event& e) {
    if (auto w = weak.lock()) w->Help(&e);
  });
  button("bClose")->addEventListener(events::kClick, [weak](Event& e) {
    if (auto w = weak.lock()) w->Hide(&e);
  });
}

void PLANNERPOPUP::setupOutlines() {
  // With 2 expansions owned, k is 3: mc3 shows fully, mc4 at half strength as the next size, and
  // the rest are hidden. With 6 owned, k is 7 and mc7 shows alone.
  const int k = ownedEnlargements() + 1;
  const clips::LibraryClipPtr map = mcMap();
  for (int n = 1; n <= kOutlines; ++n) {
    const DisplayObjectPtr outline = map->child<DisplayObject>("mc" + std::to_string(n));
    outline->setVisible(n == k || (n == k + 1 && k < kOutlines));
    outline->setAlpha(n == k ? 1 : 0.5);
  }
  auto expand = button("bExpand");
  expand->SetupKey("planner_expand_btn");
  if (!BASE::isMainYardOrAshdeepMainYard()) {
    expand->setVisible(false);
    return;
  }
  expand->setVisible(true);
  const bool largest = k - 1 == kLastExpansion;
  expand->Enabled(!largest);
  if (!largest) {
    // The store call hands back the action to run; it is prepared here once and run on each click.
    std::function<void()> open = STORE::Show(1, 1, {"ENL"});
    expand->addEventListener(events::kClick, [open](Event&) { open(); });
  }
}

// Ends a drag in progress first, so no frame listener goes on moving the map of a closed window.
void PLANNERPOPUP::Remove() {
  DragStop();
  for (const auto& square : squares_) square->Remove();
}

// Undoes the map's position, then its scale: with the map at x 317.5 and scale 0.75, a pointer at
// 392.5 gives 75 / 0.75 = 100.
Point PLANNERPOPUP::pointerOnMap() const {
  const clips::LibraryClipPtr map = mcMap();
  return {(mouseX() - map->x()) / map->scaleX(), (mouseY() - map->y()) / map->scaleY()};
}

void PLANNERPOPUP::DragStart(Event*) {
  _dragging = true;
  // Cleared on a press but not on release, so it still tells after the release whether the map
  // moved.
  _dragged = false;
  const clips::LibraryClipPtr map = mcMap();
  // Keeping the distance from pointer to map origin makes the map follow the grabbed point instead
  // of jumping to the pointer.
  _dragOffset = {map->x() - mouseX(), map->y() - mouseY()};
  // A second press without a release between them must not add a second frame listener.
  if (!dragFrame_) {
    std::weak_ptr<PLANNERPOPUP> weak = std::static_pointer_cast<PLANNERPOPUP>(shared_from_this());
    dragFrame_ = addEventListener(events::kEnterFrame, [weak](Event& e) {
      if (auto w = weak.lock()) w->Drag(&e);
    });
  }
}

void PLANNERPOPUP::Drag(Event*) {
  const clips::LibraryClipPtr map = mcMap();
  const Point target{mouseX() + _dragOffset.x, mouseY() + _dragOffset.y};
  // The map moves only once it lags by more than 10 on one axis, and then both axes snap. Grabbed
  // at x 400 with the map at 317.5, the offset is -82.5: pointer 408 does nothing, while 415 gives
  // target 332.5 and sets x to 330. An unmoved y of 277.5 becomes 270 in the same step.
  if (std::abs(map->x() - target.x) > 10 || std::abs(map->y() - target.y) > 10) {
    map->setPosition(toStep(target.x, 10), toStep(target.y, 10));
    _dragged = true;
    Bounds();
  }
}

void PLANNERPOPUP::DragStop(Event*) {
  _dragging = false;
  if (dragFrame_) removeEventListener(dragFrame_);
  // Emptying the id lets the next DragStart() register again; stopping with no drag running does
  // nothing.
  dragFrame_ = {};
}

// Keeps the viewport covered by an area 1.2 times the map's size, centred on the map's origin. For
// a map 2000 wide at zoom 0.75, half that area is 2000 * 0.45 = 900, so x may run from 600 - 900 =
// -300 to 35 + 900 = 935.
void PLANNERPOPUP::Bounds() {
  const clips::LibraryClipPtr map = mcMap();
  const double w = GLOBAL::_mapWidth(), h = GLOBAL::_mapHeight();
  const double e = 1.2 * _zoom / 2;
  const double right = _windowRect.x + _windowRect.width, bottom = _windowRect.y + _windowRect.height;
  // The width alone decides for both axes; a map no wider than the viewport is centred and cannot
  // be dragged away.
  if (w * _zoom > _windowRect.width) {
    if (map->x() + w * e < right) map->setX(right - w * e);
    if (map->y() + h * e < bottom) map->setY(bottom - h * e);
    if (map->x() - w * e > _windowRect.x) map->setX(_windowRect.x + w * e);
    if (map->y() - h * e > _windowRect.y) map->setY(_windowRect.y + h * e);
  } else {
    map->setPosition(_windowRect.x + _windowRect.width / 2, _windowRect.y + _windowRect.height / 2);
  }
}

// Steps to the neighbour in kZoomSteps: from 0.75, in gives 1.2 and out gives 0.3. At either end,
// or with an unknown label or zoom, the value comes back unchanged.
double PLANNERPOPUP::zoomAfter(double zoom, const std::string& labelKey) {
  const bool in = labelKey == "planner_zoomin_btn";
  if (!in && labelKey != "planner_zoomout_btn") return zoom;
  const auto at = std::find(std::begin(kZoomSteps), std::end(kZoomSteps), zoom);
  if (at == std::end(kZoomSteps)) return zoom;
  if (in) return at + 1 == std::end(kZoomSteps) ? zoom : *(at + 1);
  return at == std::begin(kZoomSteps) ? zoom : *(at - 1);
}

// Both zoom buttons share this handler and are told apart by label key, so the keys in
// setupButtons() and zoomAfter() must change together.
void PLANNERPOPUP::ToggleZoom(Event* e) {
  const auto* pressed = e ? dynamic_cast<const clips::ButtonClip*>(e->currentTarget()) : nullptr;
  _zoom = zoomAfter(_zoom, pressed ? pressed->labelKey() : "");
  button("bZoom2")->Enabled(_zoom != kZoomSteps[2]);
  button("bZoom1")->Enabled(_zoom != kZoomSteps[0]);
  mcMap()->setScale(_zoom);
  // Has to follow the new zoom, since the limits depend on it and zooming out can leave the map
  // beyond them.
  Bounds();
}

void PLANNERPOPUP::ToggleRanges(Event*) {
  _toggleRanges = !_toggleRanges;
  _ranges->setVisible(_toggleRanges);
  button("bRanges")->SetupKey(_toggleRanges ? "planner_hideranges_btn" : "planner_showranges_btn");
}

void PLANNERPOPUP::Help(Event*) {
  // Pages run 1 to 6 and wrap, as 6 % 6 + 1 = 1. Page 1 is the planner without guide text; page 2
  // shows planner_tut_1 and page 6 planner_tut_5.
  _guidePage = _guidePage % 6 + 1;
  gotoAndStop(_guidePage);
  if (_guidePage < 2) return;
  child<TextField>("txtGuide")->setHtmlText(KEYS::Get("planner_tut_" + std::to_string(_guidePage - 1)));
  // The guide returns to page 2 on every round; wiring the button again would make one click skip
  // a page.
  if (_guidePage == 2 && !continueWired_) {
    continueWired_ = true;
    auto next = button("bContinue");
    next->SetupKey("btn_continue");
    std::weak_ptr<PLANNERPOPUP> weak = std::static_pointer_cast<PLANNERPOPUP>(shared_from_this());
    next->addEventListener(events::kClick, [weak](Event& e) {
      if (auto w = weak.lock()) w->Help(&e);
    });
  }
}

// Goes through PLANNER so that the blocker and the open state are cleared along with the window.
void PLANNERPOPUP::Hide(Event*) { PLANNER::Hide(); }

void PLANNERPOPUP::Resize() { setPosition(0, 0); }

void PLANNERPOPUP::InfoShow(const std::string& html) {
  auto name = child<TextField>("tName");
  name->setHtmlText("<b>" + html + "</b>");
  auto bg = child<clips::LibraryClip>("mcNameBG");
  // The background is fitted after the text is set, because its width comes from the measured text
  // plus 10.
  bg->resizeArt(name->textWidth() + 10, bg->artHeight());
  name->setVisible(true);
  bg->setVisible(true);
}

void PLANNERPOPUP::InfoHide() {
  child<TextField>("tName")->setVisible(false);
  child<DisplayObject>("mcNameBG")->setVisible(false);
}

}  // namespace qf
