#include "maproom_ashdeep/MapRoom.hpp"

#include <functional>
#include <utility>

#include "maproom/PushPin.hpp"
#include "maproom_ashdeep/ListView.hpp"
#include "maproom_ashdeep/MapView.hpp"
#include "maproom_ashdeep/Obstruction.hpp"
#include "maproom_ashdeep/PlayerLayer.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"

namespace qf::maproom_ashdeep {

namespace {
struct Statics {
  std::shared_ptr<MapRoomBridge> bridge;
  std::shared_ptr<Sprite> top;
  DisplayObjectPtr currentView;
};
Statics& statics() { return GameContext::current().service<Statics>(); }
}  // namespace

std::shared_ptr<MapRoomBridge>& MapRoom::BRIDGE() { return statics().bridge; }
std::shared_ptr<Sprite>& MapRoom::top() { return statics().top; }
DisplayObjectPtr& MapRoom::currentView() { return statics().currentView; }

std::shared_ptr<MapRoom> MapRoom::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<MapRoom>(kArt);
  return lib.create<MapRoom>(kArt);
}

MapRoom::~MapRoom() {
  if (players) players->Clear();
}

void MapRoom::init(std::shared_ptr<MapRoomBridge> bridge) {
  BRIDGE() = std::move(bridge);
  holdsBridge_ = true;
  Setup();
  players->Get();
}

void MapRoom::Setup() {
  setPosition(kX, kY);
  mvBtn_ = child<Button>("mvBtn");
  lvBtn_ = child<Button>("lvBtn");
  holder_ = child<Sprite>("mcHolder");
  top() = std::make_shared<Sprite>();
  top()->addChild(mvBtn_);
  top()->addChild(lvBtn_);
  addChild(top());
  currentView().reset();

  players = PlayerLayer::create();
  if (TUTORIAL::_stage() < _tutorialModeThresh) {
    players->_wmbToDisplay = 1;
    players->_playersLimit = 0;
  }
  std::weak_ptr<MapRoom> weak = std::static_pointer_cast<MapRoom>(shared_from_this());
  firstLoad_ = players->addEventListener(PlayerLayer::kComplete, [weak](Event&) {
    if (auto self = weak.lock()) self->firstLoad();
  });

  mvBtn_->SetupKey("map_map_btn");
  lvBtn_->SetupKey("map_list_btn");
  mvBtn_->addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto self = weak.lock()) self->selectMap();
  });
  lvBtn_->addEventListener(events::kMouseDown, [weak](Event&) {
    if (auto self = weak.lock()) self->selectList();
  });

  mv = MapView::getInstance();
  mv->Setup(players);
  lv = ListView::create();
  lv->players = players;
  lv->Setup();
  maproom::PushPin::Setup();
}

void MapRoom::firstLoad() {
  if (players && firstLoad_) players->removeEventListener(firstLoad_);
  firstLoad_ = {};
  std::shared_ptr<MapRoomBridge> bridge = BRIDGE();
  if (!bridge || !holdsBridge_) return;
  if (bridge->readyFunction) bridge->readyFunction();
  if (bridge->scrollToBaseID != 0) {
    selectMap();
    mv->scrollToBaseId(bridge->scrollToBaseID);
    return;
  }
  if (TUTORIAL::_stage() <= _tutorialModeThresh || bridge->_lastView != 1)
    selectMap();
  else
    selectList();
}

void MapRoom::selectMap() {
  if (!mv) return;
  setView(mv);
  mvBtn_->Highlight(true);
  lvBtn_->Highlight(false);
}

void MapRoom::selectList() {
  if (!lv) return;
  setView(lv);
  lvBtn_->Highlight(true);
  mvBtn_->Highlight(false);
}

void MapRoom::setView(const DisplayObjectPtr& view) {
  std::shared_ptr<MapRoomBridge> bridge = BRIDGE();
  if (!firstRun) SOUNDS::Play("click1");
  firstRun = false;
  if (DisplayObjectPtr& shown = currentView(); shown && shown->parent()) shown->removeFromParent();
  currentView() = view;
  holder_->addChild(view);
  if (view == mv) mv->onAdd();
  if (top()) addChild(top());  // raised above the view
  if (bridge && bridge->setLastView) bridge->setLastView(view == mv ? 0 : 1);
}

void MapRoom::Tick() {
  if (players) players->Tick();
}

void MapRoom::Get() {
  if (players) players->Get();
}

void MapRoom::Hide() {
  if (!holdsBridge_ || !BRIDGE() || !BRIDGE()->Hide) return;
  Obstruction::Clear();
  if (mv) mv->Clear();
  mv.reset();
  players.reset();
  if (lv) lv->Clear();
  std::function<void()> close = BRIDGE()->Hide;
  BRIDGE().reset();
  holdsBridge_ = false;
  currentView().reset();
  top().reset();
  // Closes the map at the front; when the closing began there, the front is already done.
  close();
}

void MapRoom::Resize() { setPosition(kX, kY); }

}  // namespace qf::maproom_ashdeep
