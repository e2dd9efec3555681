// The hex map's move of the main yard, the first byte choosing which reply the input is (0:
// the friend list "getfriendinfo", 1: the move "relocate"); the other is the recorded one.
// The window lists one row per friend, top to bottom, at most six seen at once; the move
// offered on the first row that has a user id (else the random one) is confirmed, and its
// answer either halts the game with the error window, keeping the map, or builds the map anew
// and asks for the home yard; the wait box is gone either way, and the window opens again,
// asking once more.
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "maproom3/MapRoom3RelocatePopup.hpp"
#include "maproom3/MapRoom3RelocatePopupDisplayList.hpp"
#include "maproom3/MapRoom3RelocatePopupItemDisplay.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "ui/Button.hpp"

namespace {

// A recorded reply of the corpus, without its choosing byte.
std::string recorded(const char* name) {
  return qf::fuzz::sourceFile(std::string("tests/fuzz/corpus/hex_relocation/") + name).substr(1);
}

// Answers the question box on top, as its button does.
bool confirmQuestion() {
  using namespace qf;
  for (int i = GLOBAL::_layerTop()->numChildren() - 1; i >= 0; --i)
    if (auto box = std::dynamic_pointer_cast<MESSAGE>(GLOBAL::_layerTop()->getChildAt(i))) {
      box->Action();
      return true;
    }
  return false;
}

}  // namespace

QF_FUZZ_TARGET(hex_relocation) {
  using namespace qf;
  using Popup = MapRoom3RelocatePopup;
  const std::size_t which = fuzz::pick(data, size, 2);
  fuzz::Game game;
  game.openYard();
  GLOBAL::_flags() = value::Json{{"nwm_relocate", 1}};
  const std::string root = std::string(fuzz::kServer) + "worldmapv3/";
  game.server().serve("worldmapv3/getfriendinfo", which == 0 ? fuzz::text(data, size) : recorded("friends"));
  game.server().serve("worldmapv3/relocate", which == 1 ? fuzz::text(data, size) : recorded("moved"));
  game.server().serve("worldmapv3/header.json", fuzz::sourceFile("tests/fuzz/corpus/hex_map_header/corner"));
  MapRoomManager& maps = MapRoomManager::instance();
  maps.init(true, root + "header.json");
  maps.mapRoom3URL = root;
  game.settle();

  Popup& popup = Popup::instance();
  popup.Show();
  game.settle();
  if (game.server().formsTo("worldmapv3/getfriendinfo").size() != 1) std::abort();
  std::shared_ptr<Button> move = popup.randomButton();
  if (const auto& list = popup.displayList()) {
    const auto& rows = list->rows();
    if (!popup.loadedFriendData() || rows.size() != popup.loadedFriendData()->size() || rows.empty()) std::abort();
    double below = 0;
    for (const auto& row : rows) {
      if (row->y() != below) std::abort();  // a row out of its place in the list
      below += row->height();
    }
    const double seen = rows.front()->height() * Popup::k_MAX_FRIEND_ITEMS_TO_DISPLAY;
    if (rows.size() > Popup::k_MAX_FRIEND_ITEMS_TO_DISPLAY && list->visibleHeight() > seen) std::abort();
    for (const auto& row : rows)
      if (row->record() && row->record()->hasUserId) {
        move = row->relocateButton();
        break;
      }
  } else if (popup.loadedFriendData()) {
    std::abort();  // records kept with no list showing them
  }

  const std::shared_ptr<IMapRoom> before = maps.map;
  MouseEvent press(events::kClick);
  move->dispatchEvent(press);
  if (!confirmQuestion()) std::abort();  // the flag is 1: a move is always asked about
  game.settle();
  if (game.server().formsTo("worldmapv3/relocate").size() != 1) std::abort();
  if (popup.m_IsShowing || PLEASEWAIT::_mc()) std::abort();  // the window or the wait box stayed up
  // A move the server refused or that did not arrive halts the game and keeps the map; a
  // move made builds the map anew and asks for the home yard (which the in-process server
  // refuses in turn).
  const auto& shown = ERRORMESSAGE::state().shown;
  const bool halted = !shown.empty() && (shown.front().message == Popup::kRelocationRefused ||
                                         shown.front().message == Popup::kRelocationFailed);
  const std::size_t homeLoads = game.server().formsTo("base/load").size();
  if (halted ? maps.map != before || homeLoads != 0 : maps.map == before || homeLoads != 1) std::abort();

  popup.Show();
  game.settle();
  if (!popup.m_IsShowing || game.server().formsTo("worldmapv3/getfriendinfo").size() != 2) std::abort();
  popup.Hide();
  if (popup.displayList() || popup.loadedFriendData()) std::abort();  // hiding keeps the list
  return 0;
}
