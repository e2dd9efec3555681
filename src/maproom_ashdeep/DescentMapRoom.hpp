#pragma once
// The descent window: one tall picture of the descent's thirteen tribe yards that scrolls
// inside a fixed frame, the board of their markers and the return button. It reaches the game
// only through the bridge record the descent's front hands it, kept as its static BRIDGE.
#include <memory>

#include "maproom/MapRoomBridge.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/event.hpp"
#include "shell/interfaces/IResizable.hpp"

namespace qf {

class Button;
class DescentLayer;
class DescentView;

class DescentMapRoom : public clips::LibraryClip, public MapWindow, public IResizable {
 public:
  static constexpr const char* kArt = "MapRoomPopup_AshdeepDescent";
  static constexpr int _tutorialModeThresh = 130;
  static constexpr double kBelowCentre = 20;  // the window stands this far below the screen centre

  static std::shared_ptr<DescentMapRoom> create();
  // The record of the open window: empty before the first opening, null after Hide.
  static std::shared_ptr<MapRoomBridge>& BRIDGE();
  // The holder of the return button, kept above the view.
  static std::shared_ptr<Sprite>& top();
  static DisplayObjectPtr& currentView();

  ~DescentMapRoom() override;

  // Keeps the record, sets the window up and builds the board, which reports ready at once.
  void init(std::shared_ptr<MapRoomBridge> record);
  void Setup();
  void setView(const DisplayObjectPtr& view);
  void Tick();
  // Builds the board again (after a truce request); places no yard twice.
  void Get();
  // Closes the window through the record's Hide; nothing once the record is gone.
  void Hide() override;
  void Resize() override;

  const std::shared_ptr<Button>& bReturn() const { return bReturn_; }

  std::shared_ptr<DescentLayer> players;
  std::shared_ptr<DescentView> dv;
  bool firstRun = true;

 private:
  void firstLoad();
  std::shared_ptr<Button> bReturn_;
  std::shared_ptr<Sprite> mcImage_;
  ListenerId firstLoad_;
  bool holdsBridge_ = false;
};

}  // namespace qf
