// The relocation of the main yard to a friend's world on the friend's invitation
// ("migratetofriend", or "rejectmigratetofriend" to decline). The acceptance stands behind
// one blocker from its offer until it ends, however it ends.
#include <cmath>

#include "alliances/ALLIANCES.hpp"
#include "mailbox/MAILBOX.hpp"
#include "mailbox/Thread.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/PopupRelocateMe.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/text/html_text.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/MapHome.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "shell/TimeInText.hpp"

namespace qf {

using Json = value::Json;

namespace {

// Either price buys the move. The same constant serves as the minimum the player must hold and as
// the amount named in the request, so check and request can't drift apart.
constexpr std::int64_t kRadudPrice = 1200;
constexpr std::int64_t kResourcePrice = 10000000;

bool inAlliance() {
  return ALLIANCES::_myAlliance() != nullptr;
}

// The blocker the offer was shown with goes once, whichever road ends the acceptance.
void endAcceptance() {
  // The slot is held by reference, so the reset empties the shared slot itself. A second call then
  // finds nothing and does nothing, which lets each exit call this freely.
  if (auto& popup = MapRoom::_popupRelocateMe()) {
    popup->Cleanup();
    popup->Hide();
    popup.reset();
  }
}

// A reply without an "error" field counts as a failure, as does one that isn't an object. Only an
// "error" that compares equal to zero passes.
bool succeeded(const Json& reply) {
  return reply.is_object() && reply.contains("error") && value::looseEqualsZero(reply["error"]);
}

// Falls back to 0 when no thread is held or it carries no id, so the request still has a
// "threadid" field.
Json threadID() {
  const auto& thread = MapRoom::_migrateThread();
  return thread && thread->data.contains("threadid") ? thread->data["threadid"] : Json(0);
}

}  // namespace

// Gives the cell named by "coords", or nothing unless it is an array of exactly two numbers that
// name a cell of the current map.
std::optional<Point> MapRoom::coordsOf(const Json& reply) {
  if (!reply.is_object() || !reply.contains("coords")) return std::nullopt;
  const Json& c = reply["coords"];
  if (!c.is_array() || c.size() != 2 || !c[0].is_number() || !c[1].is_number()) return std::nullopt;
  const double x = c[0].get<double>(), y = c[1].get<double>();
  // The home is a cell of the map: whole coordinates inside it. Anything else would be kept
  // as the home and break every later use of it (cell lookups, the map's own whole-number
  // positions).
  const State& s = state();
  // The range test is written as a negated "inside", so a NaN, which fails each comparison, is
  // refused too. On a map 100 wide, x = 99 passes, x = 100 is outside, and x = 12.5 fails because
  // its floor is 12.
  if (!(x >= 0 && x < s.mapWidth && y >= 0 && y < s.mapHeight) || x != std::floor(x) || y != std::floor(y))
    return std::nullopt;
  return Point{x, y};
}

void MapRoom::PreAcceptInvitation(const DisplayObjectContainerPtr& container) {
  if (inAlliance()) {
    GLOBAL::Message(KEYS::Get("msg_mustleavealliance"));
    return;
  }
  // An offer still standing is ended first, because the slot remembers one popup and overwriting
  // it would lose the handle needed to take the old one down.
  endAcceptance();
  auto popup = PopupRelocateMe::Create();
  popup->Setup(nullptr, "invite");
  _popupRelocateMe() = popup;
  // Without a container the popup is still made and remembered, but it is neither blocked nor put
  // on screen.
  if (container) {
    GLOBAL::BlockerAdd(container);
    popup->blocked = true;
    container->addChild(popup);
    // The offer is drawn about its middle: it stands in the middle of the screen, wherever the
    // container's corner is (the map window's is the screen's corner).
    if (const auto& root = GLOBAL::_ROOT()) {
      GLOBAL::RefreshScreen();
      // The centre is known in the root's coordinates. It goes through global ones into the
      // container's, since the popup's position is relative to its parent.
      const Point middle = container->globalToLocal(root->localToGlobal(GLOBAL::_SCREENCENTER()));
      popup->setPosition(middle.x, middle.y);
    }
  }
}

// Checks the alliance, the invitation and the price in that order, and sends "migratetofriend"
// only when all three hold. Nothing is deducted here from the credits or resources; the price
// travels as a field of the request.
void MapRoom::AcceptInvitation(bool useRadud) {
  State& s = state();
  // Tested again although the offer was refused to alliance members, since the player may have
  // joined one while the offer stood open.
  if (inAlliance()) {
    endAcceptance();
    GLOBAL::Message(KEYS::Get("msg_mustleavealliance"));
    return;
  }
  if (!s.migrateThread || s.inviteBaseID == 0) {
    endAcceptance();
    return;
  }
  // The offer comes down before the price is checked, so a player who can't pay is left with the
  // message or the Radud popup alone and must start the acceptance anew.
  endAcceptance();
  URLLoaderApi::Pairs fields{{"baseid", s.inviteBaseID}, {"threadid", threadID()}};
  if (useRadud) {
    if (GLOBAL::_credits().Get() < kRadudPrice) {
      POPUPS::DisplayGetRadud();
      return;
    }
    fields.emplace_back("radud", kRadudPrice);
  } else {
    // Each of the four resources must cover the price by itself. With r1 to r3 at 10000000 and r4
    // at 9999999 the move is refused, however much the sum is.
    for (const char* k : {"r1", "r2", "r3", "r4"})
      if (GLOBAL::_resources()->get(k) < kResourcePrice) {
        GLOBAL::Message(KEYS::Get("map_rel_res"));
        return;
      }
    fields.emplace_back("resources", Json{{"r1", kResourcePrice}, {"r2", kResourcePrice}, {"r3", kResourcePrice},
                                          {"r4", kResourcePrice}}
                                         .dump());
  }
  // From here the wait notice stands until the reply. Both callbacks below must take it down on
  // each path, or it would stay over the game.
  GLOBAL::WaitShow(KEYS::Get("wait_movebase"));
  MailBox::Hide();
  s.migrateThread->removeFromParent();
  URLLoaderApi().load(
      GLOBAL::_baseURL() + "migratetofriend", fields,
      [](const Json& reply) {
        GLOBAL::WaitHide();
        if (!succeeded(reply)) {
          // The server's text is escaped before it is shown, so markup characters in it appear as
          // plain characters. An "error" that is no string is turned into text first.
          GLOBAL::Message(
              escapeHtml(reply.is_object() && reply.contains("error") && reply["error"].is_string()
                             ? reply["error"].get<std::string>()
                             : value::toText(reply.is_object() ? reply.value("error", Json()) : reply)));
          return;
        }
        // A reply can succeed and still refuse the move for now. This must be tested before
        // movedHome, which would otherwise drop the old home's state.
        if (reply.contains("cantMoveTill")) {
          warnCantMove(reply, MapRoomManager::instance().isOpen);
          return;
        }
        movedHome(reply);
      },
      [](const std::string& failure) {
        LOGGER::Log("err", "MapRoom.AcceptInvitation HTTP");
        GLOBAL::WaitHide();
        GLOBAL::Message(KEYS::Get("msg_err_relocate") + failure);
      });
}

void MapRoom::warnCantMove(const Json& reply, bool withReturn) {
  // The caller has made sure that "cantMoveTill" is there; a missing "currenttime" counts as 0.
  // With 5000 and 1400 the time left is 3600.
  const double left = value::toNumber(reply["cantMoveTill"]) - value::toNumber(reply.value("currenttime", Json(0)));
  const std::string text = KEYS::Get("movebase_warning", Json{{"v1", ToTimeInText(left)}});
  if (withReturn) {
    GLOBAL::Message(text, KEYS::Get("btn_returnhome"), [](const Json&) { ReturnFromFailedInvite(); });
  } else {
    GLOBAL::Message(text);
  }
}

// Takes over the new home and forgets what belonged to the old one: bookmarks, base ids, current
// cell and outposts. Without usable coordinates the home stays as it was, and the rest is still
// reset.
void MapRoom::movedHome(const Json& reply) {
  if (const auto home = coordsOf(reply)) {
    GLOBAL::_mapHome() = *home;
    MapHome::_known() = true;
    _Setup(*home);
  }
  MapRoomManager::instance().BookmarksClear();
  BASE::_loadedFriendlyBaseID() = 0;
  GLOBAL::_homeBaseID() = 0;
  GLOBAL::_currentCell() = nullptr;
  GLOBAL::_mapOutpost().clear();
  GLOBAL::_mapOutpostIDs().clear();
  if (MapRoomManager::instance().isOpen) MapRoomManager::instance().Hide();
  ClearCells();
  // Set up once more after the cells were cleared, from the stored home, so this also covers a
  // reply that brought no usable coordinates.
  _Setup(GLOBAL::_mapHome());
  _reposition() = true;
  GLOBAL::_showMapWaiting() = 1;
}

void MapRoom::ReturnFromFailedInvite() {
  MapRoomManager::instance().Hide();
  BASE::Load();
}

void MapRoom::RejectInvitation() {
  State& s = state();
  if (!s.migrateThread || s.inviteBaseID == 0) return;
  GLOBAL::WaitShow(KEYS::Get("wait_rejecting"));
  // The fields are gathered before the thread is let go below, because threadID() reads the id
  // from it and would yield 0 afterwards.
  const URLLoaderApi::Pairs fields{{"baseid", s.inviteBaseID}, {"threadid", threadID()}};
  if (s.migrateThread->parent()) {
    s.migrateThread->removeFromParent();
    s.migrateThread->Changed();
    s.migrateThread.reset();
    MAILBOX::Hide();
  }
  URLLoaderApi().load(
      GLOBAL::_baseURL() + "rejectmigratetofriend", fields,
      [](const Json& reply) {
        GLOBAL::WaitHide();
        if (!succeeded(reply)) {
          LOGGER::Log("err", "MapRoom.RejectInvitation", true);
          return;
        }
        GLOBAL::_currentCell() = nullptr;
        // With the map open the player goes back to the main yard, after the map is hidden and its
        // cells are cleared. Otherwise the mailbox, where it was hidden for the request, is shown
        // again.
        if (MapRoomManager::instance().isOpen) {
          MapRoomManager::instance().Hide();
          ClearCells();
          _Setup(GLOBAL::_mapHome());
          BASE::LoadBase("", 0, GLOBAL::_homeBaseID(), "build", false, EnumYardType::MAIN_YARD);
        } else {
          MAILBOX::Show();
        }
      },
      [](const std::string&) {
        LOGGER::Log("err", "MapRoom.RejectInvitation HTTP");
        GLOBAL::WaitHide();
        GLOBAL::Message(KEYS::Get("msg_err_processinginvite_short"));
      });
}

}  // namespace qf
