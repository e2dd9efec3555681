/*
 * Builds the window's parts in dependency order: the buttons, the neighbour layer, then the two
 * views, which are both handed that layer.
 */
#include "maproom/MapRoom.hpp"

#include "maproom/PushPin.hpp"
#include "ui/UiLibrary.hpp"

namespace qf::maproom {

std::shared_ptr<MapRoom> MapRoom::create() {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<MapRoom>(kArt);
  return lib.create<MapRoom>(kArt);
}

void MapRoom::Setup() {
  std::shared_ptr<MapRoomBridge> bridge = BRIDGE();
  takeButtons();
  players = std::make_shared<PlayerLayer>(bridge ? bridge->playerBaseID : 0, bridge ? bridge->playerBaseSeed : 0,
                                          bridge ? bridge->_playerPic : "");
  players->init();
  // Strictly below 130: at exactly 130 these limits are off, though firstLoad still picks the map
  // view.
  if (TUTORIAL::_stage() < _tutorialModeThresh) {
    players->_wmbToDisplay = 1;
    players->_playersLimit = 0;
  }
  // Needs players to exist, and must run before init calls players->Get() so the first completion
  // is heard.
  watchFirstLoad();

  // A window dropped without closing leaves the single view behind: start from a fresh one.
  if (auto left = MapView::existing()) left->Clear();
  mv = MapView::instance();
  mv->Setup(players);
  lv = ListView::create();
  lv->Setup(players);
  PushPin::Setup();
}

}  // namespace qf::maproom
