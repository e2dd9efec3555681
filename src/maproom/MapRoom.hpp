#pragma once
// The window of the neighbour map: switches between the board and the list, makes the
// neighbour layer and both views, and keeps the bridge record through which the package
// reaches the game's callbacks.
#include <memory>

#include "maproom/MapRoomShell.hpp"
#include "maproom/Obstruction.hpp"
#include "maproom/PlayerLayer.hpp"
#include "maproom/views/ListView.hpp"
#include "maproom/views/MapView.hpp"
#include "progression/TUTORIAL.hpp"
#include "ui/frame.hpp"

namespace qf::maproom {

class MapRoom : public MapRoomShell<MapRoom, PlayerLayer, MapView, ListView, Obstruction>, public FramedWindow {
 public:
  static constexpr const char* kArt = "MapRoomWindow";
  static constexpr int _tutorialModeThresh = 130;
  static constexpr int kListStage = 110;
  // A truce request is written in the mail window rather than sent at once.
  static constexpr bool _useMailBoxForTruces = true;

  static std::shared_ptr<MapRoom> create();

  void Setup();
  // The frame's close button closes the map through here.
  void Hide() override { MapRoomShell::Hide(); }
  bool offersHide() const override { return true; }
  // The list opens only from its tutorial stage on.
  static bool offersList() { return TUTORIAL::_stage() >= kListStage; }
};

}  // namespace qf::maproom
