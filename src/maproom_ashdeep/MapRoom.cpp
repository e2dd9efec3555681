/*
 * Builds the realm map's window around one board, which the map view and the list view share.
 */
#include "maproom_ashdeep/MapRoom.hpp"

#include "maproom/PushPin.hpp"
#include "progression/TUTORIAL.hpp"
#include "ui/UiLibrary.hpp"

namespace qf::maproom_ashdeep {

std::shared_ptr<MapRoom> MapRoom::create() {
  clips::ClipLibrary& lib = uiLibrary();
  // The class is bound to its art once, before the first create.
  if (!lib.bound(kArt)) lib.bind<MapRoom>(kArt);
  return lib.create<MapRoom>(kArt);
}

void MapRoom::Setup() {
  setPosition(kX, kY);
  takeButtons();
  players = PlayerLayer::create();
  // These limits are set before the board is handed to either view.
  if (TUTORIAL::_stage() < _tutorialModeThresh) {
    players->_wmbToDisplay = 1;
    players->_playersLimit = 0;
  }
  watchFirstLoad();
  mv = MapView::getInstance();
  mv->Setup(players);
  lv = ListView::create();
  lv->players = players;
  lv->Setup();
  maproom::PushPin::Setup();
}

void MapRoom::Resize() { setPosition(kX, kY); }

}  // namespace qf::maproom_ashdeep
