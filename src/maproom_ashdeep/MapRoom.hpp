#pragma once
// The realm map's window: the board of realm neighbours and tribes, shown as a scrolling map or
// as a sortable list, with the two buttons that switch between them. It reaches the game only
// through the bridge record its front hands it, kept as its static BRIDGE.
#include <memory>

#include "maproom/MapRoomShell.hpp"
#include "maproom_ashdeep/ListView.hpp"
#include "maproom_ashdeep/MapView.hpp"
#include "maproom_ashdeep/Obstruction.hpp"
#include "maproom_ashdeep/PlayerLayer.hpp"
#include "shell/interfaces/IResizable.hpp"
#include "ui/frame.hpp"

namespace qf::maproom_ashdeep {

class MapRoom : public maproom::MapRoomShell<MapRoom, PlayerLayer, MapView, ListView, Obstruction>,
                public FramedWindow,
                public IResizable {
 public:
  static constexpr const char* kArt = "old_maproom";
  static constexpr int _tutorialModeThresh = 130;
  // Its frame, 720 wide around the board's view, stands in the middle across, its corners whole.
  static constexpr double kX = 20, kY = 20;

  static std::shared_ptr<MapRoom> create();

  // Builds the window: the buttons, the board (reduced early in the tutorial) and both views.
  void Setup();
  // The frame's close button closes the map through here.
  void Hide() override { MapRoomShell::Hide(); }
  bool offersHide() const override { return true; }
  // The realm offers its list at every tutorial stage.
  static bool offersList() { return true; }
  void Resize() override;
};

}  // namespace qf::maproom_ashdeep
