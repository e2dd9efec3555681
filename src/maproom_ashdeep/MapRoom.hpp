#pragma once
// The realm map's window: the board of realm neighbours and tribes, shown as a scrolling map or
// as a sortable list, with the two buttons that switch between them. It reaches the game only
// through the bridge record its front hands it, kept as its static BRIDGE.
#include <memory>

#include "maproom/MapRoomBridge.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "shell/interfaces/IResizable.hpp"
#include "ui/frame.hpp"

namespace qf {
class Button;
}

namespace qf::maproom_ashdeep {

class PlayerLayer;
class MapView;
class ListView;

class MapRoom : public clips::LibraryClip, public MapWindow, public FramedWindow, public IResizable {
 public:
  static constexpr const char* kArt = "old_maproom";
  static constexpr int _tutorialModeThresh = 130;
  static constexpr double kX = 0, kY = 20;

  static std::shared_ptr<MapRoom> create();
  // The record of the open realm map; none before the first opening and after a close.
  static std::shared_ptr<MapRoomBridge>& BRIDGE();
  // The group of the two view buttons, kept above the views.
  static std::shared_ptr<Sprite>& top();
  static DisplayObjectPtr& currentView();

  ~MapRoom() override;

  // Keeps the record, builds the window and asks the board for its first neighbour list.
  void init(std::shared_ptr<MapRoomBridge> bridge);
  void Setup();
  void Get();
  void Tick();
  // Shows the map view or the list view and reports the choice through the record.
  void setView(const DisplayObjectPtr& view);
  // Takes the window down and closes the map through the record; once only.
  void Hide() override;
  bool offersHide() const override { return true; }
  void Resize() override;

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

}  // namespace qf::maproom_ashdeep
