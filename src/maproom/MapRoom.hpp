#pragma once
// The window of the neighbour map: switches between the board and the list, makes the
// neighbour layer and both views, and keeps the bridge record through which the package
// reaches the game's callbacks.
#include <cstdint>
#include <memory>

#include "maproom/MapRoomBridge.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"

namespace qf {
class Button;
}

namespace qf::maproom {

class PlayerLayer;
class MapView;
class ListView;

class MapRoom : public clips::LibraryClip, public MapWindow {
 public:
  static constexpr const char* kArt = "MapRoomWindow";
  static constexpr int _tutorialModeThresh = 130;
  static constexpr int kListStage = 110;
  // A truce request is written in the mail window rather than sent at once.
  static constexpr bool _useMailBoxForTruces = true;

  static std::shared_ptr<MapRoom> create();
  // The record of the open map; none before the first init and after a close.
  static std::shared_ptr<MapRoomBridge>& BRIDGE();
  // The bar of the two view buttons, kept above the view.
  static std::shared_ptr<Sprite>& top();
  static DisplayObjectPtr& currentView();

  ~MapRoom() override;

  void init(std::shared_ptr<MapRoomBridge> bridge);
  void Setup();
  void setView(const DisplayObjectPtr& view);
  void Tick();
  void Get();
  void Hide() override;

  const std::shared_ptr<Button>& mvBtn() const { return mvBtn_; }
  const std::shared_ptr<Button>& lvBtn() const { return lvBtn_; }

  std::shared_ptr<PlayerLayer> players;
  std::shared_ptr<MapView> mv;
  std::shared_ptr<ListView> lv;
  bool firstRun = true;

 private:
  void firstLoad();
  void selectMap();
  void selectList();
  std::shared_ptr<Button> mvBtn_, lvBtn_;
  std::shared_ptr<Sprite> holder_;
  ListenerId firstLoad_;
  // Whether this window holds the bridge: a dead window's late calls touch nothing.
  bool holdsBridge_ = false;
};

}  // namespace qf::maproom
