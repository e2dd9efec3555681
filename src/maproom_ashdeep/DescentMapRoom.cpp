/*
 * Assembles the descent window from a board of markers and a scrolling view, and takes it apart on
 * closing. init stores the bridge record, Setup creates the board and the view, and the first
 * build of the board triggers firstLoad, which picks the view to show. The record, the button
 * holder and the current view are shared through static accessors, so Hide resets them along with
 * the window's own members.
 */
#include "maproom_ashdeep/DescentMapRoom.hpp"

#include <algorithm>
#include <utility>

#include "maproom/Obstruction.hpp"
#include "maproom/PushPin.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "maproom_ashdeep/DescentLayer.hpp"
#include "maproom_ashdeep/DescentView.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf {

namespace {
// Held as a service of the current game context. The bridge starts as a blank record, so BRIDGE()
// is not null before init, but its Hide may be unset.
struct Statics {
  std::shared_ptr<MapRoomBridge> bridge = std::make_shared<MapRoomBridge>();
  std::shared_ptr<Sprite> top;
  DisplayObjectPtr currentView;
};
Statics& statics() { return GameContext::current().service<Statics>(); }
}  // namespace

std::shared_ptr<MapRoomBridge>& DescentMapRoom::BRIDGE() { return statics().bridge; }
std::shared_ptr<Sprite>& DescentMapRoom::top() { return statics().top; }
DisplayObjectPtr& DescentMapRoom::currentView() { return statics().currentView; }

std::shared_ptr<DescentMapRoom> DescentMapRoom::create() { return createBoundClip<DescentMapRoom>(kArt); }

DescentMapRoom::~DescentMapRoom() {
  // Hide has already reset players; this covers a window dropped without it.
  if (players) players->Clear();
}

void DescentMapRoom::init(std::shared_ptr<MapRoomBridge> record) {
  BRIDGE() = std::move(record);
  holdsBridge_ = true;
  // Setup must come first: Get raises kComplete before it returns, and firstLoad would miss it if
  // it were not listening yet.
  Setup();
  players->Get();
}

void DescentMapRoom::Resize() {
  const Point centre = GLOBAL::_SCREENCENTER();
  double y = centre.y + kBelowCentre;
  // Raised where that place runs the frame past the stage's foot, as it does while the
  // wild-monster bar lowers the screen's centre; never above the stage's top.
  if (const DisplayObjectPtr border = getChildByName("mcFrame")) {
    const Rect f = border->getBounds(this);
    const Rect& init = GLOBAL::_SCREENINIT();
    const double margin = (GLOBAL::StageHeight() - init.height) / 2;
    const double top = init.y - margin, foot = init.y + init.height + margin;
    // Say the stage runs from -50 to 650, the frame from -300 to 340 around the window's origin,
    // and y is 320. The foot limit is 650 - 340 = 310 and the top limit -50 + 300 = 250, so y
    // becomes 310. The outer max lets the top edge win when the frame is taller than the stage.
    y = std::max(std::min(y, foot - (f.y + f.height)), top - f.y);
  }
  setPosition(centre.x, y);
}

void DescentMapRoom::Setup() {
  const std::shared_ptr<MapRoomBridge> record = BRIDGE();
  Resize();
  bReturn_ = child<Button>("bReturn");
  mcImage_ = child<Sprite>("mcImage");
  top() = std::make_shared<Sprite>();
  top()->addChild(bReturn_);
  addChild(top());
  currentView().reset();

  players = DescentLayer::create(record);
  // Has to be set before the first Get, which reads the limit while placing yards.
  if (TUTORIAL::_stage() < _tutorialModeThresh) players->_wmbToDisplay = 1;
  std::weak_ptr<DescentMapRoom> weak = std::static_pointer_cast<DescentMapRoom>(shared_from_this());
  firstLoad_ = players->addEventListener(DescentLayer::kComplete, [weak](Event&) {
    if (auto self = weak.lock()) self->firstLoad();
  });
  bReturn_->SetupKey("btn_returnhome");
  bReturn_->addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto self = weak.lock()) self->Hide();
  });

  // A window dropped without closing leaves its view behind: start from a fresh one.
  if (auto left = DescentView::existing()) left->Clear();
  dv = DescentView::getInstance();
  dv->Setup(players);
  maproom::PushPin::Setup();
}

void DescentMapRoom::firstLoad() {
  // Listens once only; otherwise each later build would choose the view again and play the click.
  if (players && firstLoad_) players->removeEventListener(firstLoad_);
  firstLoad_ = {};
  const std::shared_ptr<MapRoomBridge> record = BRIDGE();
  if (!record) return;
  if (record->readyFunction) record->readyFunction();
  if (record->scrollToBaseID != 0 && dv) {
    setView(dv);
    for (const auto& m : players->basesWM)
      if (m->data && m->data->baseid.Get() == record->scrollToBaseID) dv->scrollToMarker(m);
    return;
  }
  // The descent has no list: view 1 shows nothing new.
  const int view = TUTORIAL::_stage() <= _tutorialModeThresh ? 0 : record->_lastView;
  if (view == 0 && dv) setView(dv);
}

void DescentMapRoom::setView(const DisplayObjectPtr& view) {
  const std::shared_ptr<MapRoomBridge> record = BRIDGE();
  // The first view appears with the window, so it makes no click.
  if (!firstRun) SOUNDS::Play("click1");
  if (DisplayObjectPtr& shown = currentView(); shown && shown->parent()) shown->removeFromParent();
  currentView() = view;
  mcImage_->addChild(view);
  if (view == dv) dv->onAdd();
  // Adding the holder again lifts the return button back above the view.
  if (top()) addChild(top());
  if (record && record->setLastView) record->setLastView(view == dv ? 0 : 1);
  firstRun = false;
}

void DescentMapRoom::Tick() {
  if (players) players->Tick();
}

void DescentMapRoom::Get() {
  if (players) players->Get();
}

void DescentMapRoom::Hide() {
  // holdsBridge_ is true only between init and Hide, so a window that was never opened, or is
  // already closed, leaves the shared record alone.
  if (!holdsBridge_ || !BRIDGE() || !BRIDGE()->Hide) return;
  maproom::Obstruction::Clear();
  if (dv) dv->Clear();
  dv.reset();
  players.reset();
  // Copied out because the record is released next. It is called last, when the shared state is
  // already empty and no member is needed any more.
  std::function<void()> close = BRIDGE()->Hide;
  BRIDGE().reset();
  holdsBridge_ = false;
  currentView().reset();
  top().reset();
  close();
}

}  // namespace qf
