#pragma once
// What the neighbour map's window and the realm map's window share: the bridge record kept
// while open, the two view buttons held in the group `top` above the view, the view shown in
// mcHolder, the switch between the map view and the list view, and the take-down that closes
// the map through the record once.
#include <functional>
#include <memory>
#include <utility>

#include "maproom/MapRoomBridge.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/Button.hpp"

namespace qf::maproom {

// Self: the window; Layer, MapViewT, ListViewT: its board and its two views; Obstructions: the
// obstruction register its board fills.
template <class Self, class Layer, class MapViewT, class ListViewT, class Obstructions>
class MapRoomShell : public clips::LibraryClip, public MapWindow {
 public:
  // The record of the open map; none before the first init and after a close.
  static std::shared_ptr<MapRoomBridge>& BRIDGE() { return statics().bridge; }
  // The group of the two view buttons, kept above the view.
  static std::shared_ptr<Sprite>& top() { return statics().top; }
  static DisplayObjectPtr& currentView() { return statics().currentView; }

  ~MapRoomShell() override {
    if (players) players->Clear();
  }

  // Keeps the record, builds the window and asks the board for its first neighbour list.
  void init(std::shared_ptr<MapRoomBridge> bridge) {
    BRIDGE() = std::move(bridge);
    holdsBridge_ = true;
    self().Setup();
    players->Get();
  }

  // Shows the map view or the list view and reports the choice through the record.
  void setView(const DisplayObjectPtr& view) {
    std::shared_ptr<MapRoomBridge> bridge = BRIDGE();
    if (!firstRun) SOUNDS::Play("click1");
    firstRun = false;
    if (DisplayObjectPtr& shown = currentView(); shown && shown->parent()) shown->removeFromParent();
    currentView() = view;
    holder_->addChild(view);
    if (view == mv) mv->onAdd();
    if (top()) this->addChild(top());  // raised above the view
    if (bridge && bridge->setLastView) bridge->setLastView(view == mv ? 0 : 1);
  }

  void Tick() {
    if (players) players->Tick();
  }
  void Get() {
    if (players) players->Get();
  }

  // Takes the window down and closes the map through the record; a window that no longer
  // holds the record does nothing, so the front's closing and this one each run once.
  void Hide() override {
    if (!holdsBridge_ || !BRIDGE() || !BRIDGE()->Hide) return;
    Obstructions::Clear();
    if (mv) mv->Clear();
    mv.reset();
    players.reset();
    if (lv) lv->Clear();
    std::function<void()> close = BRIDGE()->Hide;
    BRIDGE().reset();
    holdsBridge_ = false;
    currentView().reset();
    top().reset();
    close();
  }

  const std::shared_ptr<Button>& mvBtn() const { return mvBtn_; }
  const std::shared_ptr<Button>& lvBtn() const { return lvBtn_; }

  std::shared_ptr<Layer> players;
  std::shared_ptr<MapViewT> mv;
  std::shared_ptr<ListViewT> lv;
  bool firstRun = true;

 protected:
  // The buttons and the holder from the art, the buttons put into `top` over the window and
  // labelled, each showing its view when pressed.
  void takeButtons() {
    mvBtn_ = this->template child<Button>("mvBtn");
    lvBtn_ = this->template child<Button>("lvBtn");
    holder_ = this->template child<Sprite>("mcHolder");
    top() = std::make_shared<Sprite>();
    top()->addChild(mvBtn_);
    top()->addChild(lvBtn_);
    this->addChild(top());
    currentView().reset();
    mvBtn_->SetupKey("map_map_btn");
    lvBtn_->SetupKey("map_list_btn");
    std::weak_ptr<Self> weak = weakSelf();
    mvBtn_->addEventListener(events::kMouseDown, [weak](Event&) {
      if (auto s = weak.lock()) s->selectMap();
    });
    lvBtn_->addEventListener(events::kMouseDown, [weak](Event&) {
      if (auto s = weak.lock()) s->selectList();
    });
  }

  // Listens once for the board's first completion.
  void watchFirstLoad() {
    std::weak_ptr<Self> weak = weakSelf();
    firstLoad_ = players->addEventListener(Layer::kComplete, [weak](Event&) {
      if (auto s = weak.lock()) s->firstLoad();
    });
  }

  // The first completion: the record's ready call, then the base to scroll to, else the map
  // view up to the window's tutorial stage, else the remembered view.
  void firstLoad() {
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
    if (TUTORIAL::_stage() <= Self::_tutorialModeThresh || bridge->_lastView != 1)
      selectMap();
    else
      selectList();
  }

  void selectMap() {
    if (!mv) return;
    setView(mv);
    mvBtn_->Highlight(true);
    lvBtn_->Highlight(false);
  }

  void selectList() {
    if (!lv || !self().offersList()) return;
    setView(lv);
    lvBtn_->Highlight(true);
    mvBtn_->Highlight(false);
  }

 private:
  struct Statics {
    std::shared_ptr<MapRoomBridge> bridge;
    std::shared_ptr<Sprite> top;
    DisplayObjectPtr currentView;
  };
  static Statics& statics() { return GameContext::current().service<Statics>(); }
  Self& self() { return static_cast<Self&>(*this); }
  std::weak_ptr<Self> weakSelf() { return std::static_pointer_cast<Self>(this->shared_from_this()); }

  std::shared_ptr<Button> mvBtn_, lvBtn_;
  std::shared_ptr<Sprite> holder_;
  ListenerId firstLoad_;
  // Whether this window holds the bridge: a dead window's late calls touch nothing.
  bool holdsBridge_ = false;
};

}  // namespace qf::maproom
