// The second map's replies to the player's moves, the first byte choosing which one the input
// is: 0: "transferassets", monsters from the home yard to an outpost; 1: "migrate" onto that
// outpost, paid in Radud; 2: "migratetofriend", an invitation accepted with Radud; 3:
// "migrate" of type "random", the flight of a destroyed home; 4: "player/sendmessage" of type
// "migraterevoke", an invitation taken back from the own cell's card. Whatever the answer the
// wait box is gone, no blocker is left behind, the player is told, and the game's own records
// stay whole: monsters are neither made nor lost, Radud is charged once and only for a move
// made, the home is a cell of the map, and the map still lists the home's zone.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "mailbox/Thread.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/MapRoomOverlays.hpp"
#include "maproom_advanced/PopupInfoMine.hpp"
#include "maproom_advanced/PopupRelocateMe.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "ui/POPUPS.hpp"

namespace {

using qf::value::Json;

constexpr double kHomeX = 34, kHomeY = 65;        // the home of the recorded zone
constexpr double kOutpostX = 36, kOutpostY = 66;  // an outpost beside it
constexpr std::int64_t kHomeBase = 1, kOutpostBase = 2006099, kInviteBase = 2006040;
constexpr double kCredits = 100'000;

// A cell of the player's with a housing record holding these monsters in that space.
std::shared_ptr<qf::MapRoomCell> ownCell(double x, double y, int type, std::int64_t base, const Json& housed,
                                         int space) {
  auto cell = std::make_shared<qf::MapRoomCell>();
  cell->setCellXY(static_cast<int>(x), static_cast<int>(y));
  cell->Setup(Json{{"i", 125},
                   {"b", type},
                   {"bid", base},
                   {"mine", 1},
                   {"uid", 1},
                   {"n", "Fenwick"},
                   {"l", 30},
                   {"m",
                    {{"saved", qf::fuzz::kRecordedTime},
                     {"housed", housed},
                     {"space", space},
                     {"hcount", 0},
                     {"h", Json::array()},
                     {"hstage", Json::array()},
                     {"hid", Json::array({7})},
                     {"hcc", Json::array()},
                     {"overdrivepower", 1},
                     {"overdrivetime", 0}}}});
  return cell;
}

std::int64_t count(qf::MapRoomCell& cell, const std::string& id) {
  return cell.monsters().has(id) ? cell.monsters().get(id) : 0;
}

int messageBoxes() {
  int n = 0;
  for (int i = 0; i < qf::GLOBAL::_layerTop()->numChildren(); ++i)
    if (std::dynamic_pointer_cast<qf::MESSAGE>(qf::GLOBAL::_layerTop()->getChildAt(i))) ++n;
  return n;
}

// Closes the message boxes, as their buttons do; each holds a blocker of its own.
void closeMessages() {
  std::vector<std::shared_ptr<qf::MESSAGE>> boxes;
  for (int i = 0; i < qf::GLOBAL::_layerTop()->numChildren(); ++i)
    if (auto box = std::dynamic_pointer_cast<qf::MESSAGE>(qf::GLOBAL::_layerTop()->getChildAt(i)))
      boxes.push_back(box);
  for (const auto& box : boxes) box->Hide();
}

}  // namespace

QF_FUZZ_TARGET(second_map_moves) {
  using namespace qf;
  const std::size_t which = fuzz::pick(data, size, 5);
  fuzz::Game game;
  game.openYard();
  const std::string reply = fuzz::text(data, size);
  for (const char* route : {"worldmapv2/transferassets", "base/migrate", "base/migratetofriend", "player/sendmessage"})
    game.server().serve(route, reply);
  MapRoomManager::instance().init(false, "");
  MapRoomManager::instance().setMapRoomVersion(2);
  GLOBAL::_mapHome() = Point{kHomeX, kHomeY};
  GLOBAL::_homeBaseID() = kHomeBase;
  GLOBAL::_mapOutpost() = {Point{kOutpostX, kOutpostY}};
  GLOBAL::_mapOutpostIDs() = {static_cast<double>(kOutpostBase)};
  GLOBAL::_credits().Set(kCredits);
  MapRoom::_Setup(GLOBAL::_mapHome());
  const auto home = ownCell(kHomeX, kHomeY, 2, kHomeBase, Json{{"C1", 5}, {"C2", 3}}, 200);
  const auto outpost = ownCell(kOutpostX, kOutpostY, 3, kOutpostBase, Json{{"C1", 6}}, 100);
  MapRoom::setHomeCell(home.get());
  GLOBAL::_mr2TutorialId() = 2;  // the map's help seen: an opening shows no dialogs
  const std::size_t blockers = GLOBAL::_blockerList().size();

  if (which == 0) {
    MapRoom::TransferMonstersA(home, {{"C1", 5}, {"C2", 3}});
    if (!MapRoom::TransferMonstersC(outpost).empty()) std::abort();  // the outpost has room: it is sent
    game.settle();
    for (const char* id : {"C1", "C2"})
      if (count(*home, id) + count(*outpost, id) != (id[1] == '1' ? 11 : 3) || count(*home, id) < 0)
        std::abort();  // monsters made or lost
    if (!MapRoom::_monsterTransfer().empty() || MapRoom::_monsterTransferInProgress()) std::abort();
  } else if (which == 1) {
    auto popup = PopupRelocateMe::Create();
    popup->Setup(outpost, "outpost");
    GLOBAL::BlockerAdd(GLOBAL::_layerTop());
    popup->blocked = true;
    GLOBAL::_layerTop()->addChild(popup);
    popup->RelocateConfirm(true);
    game.settle();
    const double spent = kCredits - GLOBAL::_credits().Get();
    if (spent != 0 && spent != popup->RADUDCOST.Get()) std::abort();  // charged other than once
    if (spent != 0 && popup->parent()) std::abort();                    // a move made keeps its offer up
    if (spent == 0 && GLOBAL::_mapOutpost().size() != 1) std::abort();  // an outpost lost on no move
    if (popup->parent()) popup->Hide();
  } else if (which == 2) {
    auto thread = std::make_shared<Thread>();
    thread->data = Json{{"threadid", 7001}, {"baseID", kInviteBase}};
    MapRoom::_Setup(GLOBAL::_mapHome(), 0, kInviteBase, false, thread);
    MapRoom::PreAcceptInvitation(GLOBAL::_layerWindows());
    MapRoom::AcceptInvitation(true);
    game.settle();
    if (MapRoom::_popupRelocateMe()) std::abort();  // the offer outlived the acceptance
    if (GLOBAL::_credits().Get() != kCredits) std::abort();  // the server charges a friend's invitation
  } else if (which == 3) {
    PopupLostMainBase::Create()->Relocate();
    game.settle();
  } else {
    auto card = PopupInfoMine::Create();
    outpost->invitePendingID(7002);
    outpost->_updated = true;
    card->Setup(outpost);
    card->RevokeInvitation();
    game.settle();
    if (outpost->invitePendingID() != 0 && outpost->invitePendingID() != 7002) std::abort();
  }

  // A move made packs the yard (onto the outpost) or opens the map on the new home (beside a
  // friend, or fled); a refused or failed flight halts the game with the error window; every
  // other answer is told in a message box, but a flight made without a home cell, which says
  // nothing. The wait box is gone.
  const bool moved = (which == 1 && GLOBAL::_credits().Get() != kCredits) ||
                     (which == 2 && GLOBAL::_showMapWaiting() == 1) || (which == 3 && MapRoom::_open());
  const bool halted = !ERRORMESSAGE::state().shown.empty();
  if (PLEASEWAIT::_mc() && !(which == 1 && moved)) std::abort();
  if (which != 3 && !moved && !halted && messageBoxes() == 0) std::abort();
  const Point at = GLOBAL::_mapHome();
  if (!(at.x >= 0 && at.x < MapRoom::_mapWidth() && at.y >= 0 && at.y < MapRoom::_mapHeight()) ||
      at.x != std::floor(at.x) || at.y != std::floor(at.y))
    std::abort();  // the home is no cell of the map
  // The player closes what the answer opened: its messages, and the map a flight opened.
  closeMessages();
  PLEASEWAIT::Hide();
  if (MapRoomManager::instance().isOpen) MapRoomManager::instance().Hide();
  if (!halted && GLOBAL::_blockerList().size() != blockers) std::abort();  // a blocker left over the screen
  // The home's zone is asked for as the map asks when it opens.
  MapRoom::_open() = true;
  MapRoom::GetCell(static_cast<int>(at.x), static_cast<int>(at.y), true);
  game.settle();
  MapRoom::_open() = false;
  MapRoom::ClearCells();
  return 0;
}
