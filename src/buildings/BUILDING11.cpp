/*
 * Moves the yard between map generations through the map server. The one-second tick asks for the
 * second generation once the room is at level 2, and recycling the room asks for the way back to
 * the first. Both requests go through postMapVersion, whose replies land in a success or a fail
 * method that updates the shared map state, the save id and the base root. callPending holds back
 * a second move while one is under way, and the "mrl" stat keeps the tick from asking again after
 * it succeeded. GLOBAL::_bMap points at the room until it is cleared or its recycling succeeds.
 */
#include "buildings/BUILDING11.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "alliances/ALLIANCES.hpp"
#include "buildings/BuildingBrag.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/reader.hpp"
#include "platform/display/sprite.hpp"
#include "platform/text/html_text.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/MapHome.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/events/BuildingEvent.hpp"
#include "store/STORE.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenWindows.hpp"
#include "buildings/BuildingHandle.hpp"

namespace qf {

using Json = value::Json;

namespace {

MapRoomManager& maps() { return MapRoomManager::instance(); }

// Map-server replies are applied only in the mode the yard was loaded in.
bool inLoadMode() { return GLOBAL::mode() == GLOBAL::_loadmode(); }

// A reply value as the runtime prints it: list items joined by commas.
std::string printed(const Json& v) {
  // Strings print without quotes and nested lists flatten, so ["a", ["b", "c"]] comes out as
  // a,b,c.
  if (!v.is_array()) return v.is_string() ? v.get<std::string>() : value::toText(v);
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + printed(v[i]);
  return out;
}

// Gives a shared null value when the reply is no object or lacks the name, so callers can test the
// type straight away. Otherwise the result refers into the reply and must not outlive it.
const Json& field(const Json& reply, const char* name) {
  static const Json none;
  return reply.is_object() && reply.contains(name) ? reply[name] : none;
}

// The reply's base root, taken only when it names one of the configured game servers: the
// saves (and the login token) go there.
void takeBaseRoot(const Json& reply) {
  const Json& url = field(reply, "baseurl");
  const std::string root = url.is_string() ? url.get<std::string>() : "";
  if (URLLoaderApi::isGameServer(root)) {
    GLOBAL::_baseURL() = root;
  } else {
    LOGGER::Log("err", "BUILDING11 base root not on a game server: " + printed(url));
  }
}

// 1 keeps the yard's save id; so does a reply without one.
void takeSaveID(const Json& reply) {
  const Json& sent = field(reply, "basesaveid");
  if (sent.is_null()) return;
  const double id = value::toNumber(sent);
  // NaN also differs from 1, so the finite test is what keeps such a value out of the integer
  // conversion.
  if (id != 1 && std::isfinite(id)) BASE::_lastSaveID() = value::toInt64(id);
}

// [x, y] with two numbers.
bool isPair(const Json& v) { return v.is_array() && v.size() == 2; }

void dispatch(std::string_view type, BFOUNDATION* b) {
  GLOBAL::eventDispatcher().dispatchEvent(BuildingEvent(type, b));
}

// The generic window with a picture in its holder.
std::shared_ptr<YardWindow> genericWindow(const std::string& title, const std::string& text,
                                          const std::string& picture) {
  auto w = std::make_shared<YardWindow>();
  w->kind = "popup_generic";
  w->title = title;
  w->text = text;
  w->image = picture;
  return w;
}

}  // namespace

BUILDING11::BUILDING11() {
  _type = k_TYPE;
  _footprint = {Rect{0, 0, 90, 90}};
  // The second rectangle sits 10 in from every edge (10 + 70 + 10 = 90), which leaves a rim that
  // carries only the first cost.
  _gridCost = {{Rect{0, 0, 90, 90}, 10}, {Rect{10, 10, 70, 70}, 200}};
}

// --- the one-second tick ---

void BUILDING11::Tick(int seconds) {
  // Exactly half health still counts: a room with a maximum of 4000 works at 2000 but not at 1999.
  _canFunction = !isBuilding() && health() >= maxHealth() * 0.5;
  if (_canFunction) MAPROOM::initMaproomSetup() = true;
  // On the third generation the tick only records the stat. Elsewhere it keeps asking until "mrl"
  // reads 2, which NewWorldSuccess sets, so a failed request is repeated by a later tick that
  // meets the same conditions.
  if (maps().isInMapRoom3()) {
    GLOBAL::StatSet("mrl", 3);
  } else if (GLOBAL::mode() == "build" && _lvl.Get() >= k_MOVE_LEVEL && GLOBAL::StatGet("mrl") != 2 &&
             BASE::saveSettled()) {
    NewWorld();
  }
  const std::int64_t left = _countdownUpgrade.Get();
  // Both ends are exclusive: 172799 seconds left prompts, 172800 does not. The tick may call this
  // every second because PopupUpgrade remembers what it has shown.
  if (!GLOBAL::_catchup() && GLOBAL::_render() && left > 0 && left < k_LATE_PROMPT_SECONDS) PopupUpgrade(2);
  BFOUNDATION::Tick(seconds);
}

// --- the move to the second generation ---

void BUILDING11::NewWorld() {
  if (maps().isInMapRoom3() || !inLoadMode() || !GLOBAL::flagTruthy("maproom2")) return;
  // Comes before the pending test, so the check runs even while an earlier request is still out.
  ACHIEVEMENTS::Check("map2", 1);
  if (callPending) return;
  // Raised before the request goes out. A reply handled inside the call would otherwise clear the
  // flag first and leave it stuck on true.
  callPending = true;
  postMapVersion(2);
}

// Version 2 is answered by the NewWorld methods, any other version by the RecycleD ones. The
// callbacks hold a handle instead of the bare pointer because the room may be gone when the reply
// arrives; the handle then gives null and the reply is dropped.
void BUILDING11::postMapVersion(int version) {
  const BuildingHandle self(this);
  auto room = [self] { return static_cast<BUILDING11*>(self.get()); };
  URLLoaderApi::OnComplete done;
  URLLoaderApi::OnFail failed;
  if (version == 2) {
    done = [room](const Json& reply) {
      if (BUILDING11* b = room()) b->NewWorldSuccess(reply);
    };
    failed = [room](const std::string&) {
      if (BUILDING11* b = room()) b->NewWorldFail();
    };
  } else {
    done = [room](const Json& reply) {
      if (BUILDING11* b = room()) b->RecycleDSuccess(reply);
    };
    failed = [room](const std::string&) {
      if (BUILDING11* b = room()) b->RecycleDFail();
    };
  }
  URLLoaderApi().load(GLOBAL::_mapURL() + "setmapversion", {{"version", version}}, std::move(done),
                      std::move(failed));
}

// Applies the server's answer to the move. Every path through it, also the early return, must end
// with callPending lowered and the wait box hidden, or the tick could never ask again and the box
// raised by Upgraded would stay.
void BUILDING11::NewWorldSuccess(const Json& reply) {
  if (value::replySucceeded(reply)) {
    if (!inLoadMode()) {
      // The player left the mode the move was asked in: nothing is applied, but the move is
      // no longer under way and the wait box must not stay up.
      callPending = false;
      GLOBAL::WaitHide();
      return;
    }
    GLOBAL::StatSet(CHANGED_TO_MR2, 1, false);
    // From here Tick stops asking for the move, whatever the check of the home cell below finds.
    GLOBAL::StatSet("mrl", 2);
    maps().setMapRoomVersion(2);
    takeBaseRoot(reply);
    const double home = value::toNumber(field(reply, "homebaseid"));
    // A fraction is cut off, so 1234.7 becomes 1234, and a value that is not finite becomes 0
    // before the integer conversions below.
    const double homeID = std::isfinite(home) ? std::trunc(home) : 0;
    GLOBAL::_homeBaseID() = homeID;
    BASE::_loadedBaseID() = value::toInt32(homeID);
    BASE::_loadedFriendlyBaseID() = value::toInt32(homeID);
    BASE::_baseID() = 0;
    maps().BookmarksClear();
    LOGGER::StatB(Json{{"st1", "NWM"}}, "migration");
    takeSaveID(reply);

    const Json& cell = field(reply, "homebase");
    // A coordinate that converts to NaN fails the comparison with 0 and so takes the error branch,
    // like a negative one.
    if (isPair(cell) && value::toNumber(cell[0]) >= 0 && value::toNumber(cell[1]) >= 0) {
      const Json& size = field(reply, "worldsize");
      if (isPair(size)) {
        maps().setWorldSize(value::toNumber(size[0]), value::toNumber(size[1]));
      }
      GLOBAL::_mapHome() = Point{value::toNumber(cell[0]), value::toNumber(cell[1])};
      MapHome::_known() = true;
      const Json& outposts = field(reply, "outposts");
      if (outposts.is_array()) {
        // The reply's list replaces the old one. Without a list in the reply the known outposts
        // stay, and entries that are not pairs are skipped.
        GLOBAL::_mapOutpost().clear();
        for (const Json& o : outposts)
          if (isPair(o)) GLOBAL::_mapOutpost().push_back(Point{value::toNumber(o[0]), value::toNumber(o[1])});
      }
      // Sent after the home cell and the outposts are stored, so that listeners find the new
      // values.
      dispatch(BuildingEvent::ENTER_MR2, this);
    } else {
      LOGGER::Log("err", "BUILDING11.NewWorldSuccess Invalid home base coordinate. " + printed(cell));
      GLOBAL::ErrorMessage("BUILDING11 1");
    }
  } else {
    LOGGER::Log("err", printed(field(reply, "error")));
    GLOBAL::ErrorMessage("BUILDING11 2");
  }
  callPending = false;
  GLOBAL::WaitHide();
}

// Leaves "mrl" untouched and lowers callPending, which lets a later tick send the request again.
void BUILDING11::NewWorldFail() {
  callPending = false;
  LOGGER::Log("err", "BUILDING11.NewWorld HTTP");
  GLOBAL::ErrorMessage("BUILDING11.NewWorld HTTP");
  GLOBAL::WaitHide();
}

// --- upgrade ---

void BUILDING11::UpgradeB() {
  BFOUNDATION::UpgradeB();
  // Only an upgrade that started has anything to speed up.
  if (isUpgrading()) PopupUpgrade(1);
}

void BUILDING11::PopupUpgrade(int kind) {
  // "mrp" holds the highest kind shown so far. At 1 it refuses kind 1 and lets kind 2 through; at
  // 2 it refuses both. With the store open the method returns before writing the stat, so the tick
  // can offer kind 2 again later.
  if (GLOBAL::StatGet("mrp") >= kind || STORE::shown()) return;
  GLOBAL::StatSet("mrp", kind);
  GLOBAL::_selectedBuilding() = this;
  auto w =
      genericWindow(KEYS::Get("popup_upgrademaproomtitle"), KEYS::Get("popup_upgrademaproom"), "mapv2.jpg");
  auto holder = std::make_shared<Sprite>();
  holder->setName("mcImage");
  holder->setPosition(-200, -95);
  w->addChild(holder);
  w->buttons.push_back({KEYS::Get("btn_speedup"), false, [] {
                          POPUPS::Next();
                          STORE::SpeedUp("SP4");
                        }});
  POPUPS::Push(w, {}, nullptr, "", w->image, true, "now");
}

void BUILDING11::Upgraded() {
  if (!maps().isInMapRoom3()) {
    auto w = genericWindow(KEYS::Get("newmap_upgraded1"), KEYS::Get("newmap_upgraded2"), "building-map.png");
    w->buttons.push_back(bragButton(Json::array(
        {"upgrade-mr", KEYS::Get("newmap_upgraded3"), KEYS::Get("newmap_upgraded1"), "build-maproom.png"})));
    POPUPS::Push(w, {}, nullptr, "", w->image);
    // Only the end of the move closes this box, so it is shown only when the tick will ask
    // for the move.
    const bool moveFollows = !maps().isInMapRoom2or3() && GLOBAL::StatGet("mrl") != 2 &&
                             GLOBAL::flagTruthy("maproom2") && GLOBAL::mode() == "build" && inLoadMode();
    // The test above repeats conditions of Tick and NewWorld. A new condition there belongs here
    // too, or the box could go up with no reply coming to hide it.
    if (moveFollows) GLOBAL::WaitShow(KEYS::Get("wait_newworld"));
  }
  BFOUNDATION::Upgraded();
}

// --- the hub's handle ---

void BUILDING11::PlaceB() {
  BFOUNDATION::PlaceB();
  GLOBAL::_bMap() = this;
}

void BUILDING11::Constructed() {
  // Set ahead of the base step, so whatever that step triggers already finds this room.
  GLOBAL::_bMap() = this;
  BFOUNDATION::Constructed();
}

void BUILDING11::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  if (_lvl.Get() > 1) ACHIEVEMENTS::Check("map2", 1);
  // On loading, only a finished room claims the handle here; one still under construction gets it
  // in Constructed.
  if (_countdownBuild.Get() == 0) GLOBAL::_bMap() = this;
}

// The comparison matters when another room has taken the handle in the meantime: removing this one
// must not wipe it.
void BUILDING11::clear() {
  // A removed room is no longer the yard's map room.
  if (GLOBAL::_bMap() == this) GLOBAL::_bMap() = nullptr;
  BFOUNDATION::clear();
}

// --- recycling ---

void BUILDING11::Recycle() {
  // Asks before recycling, with a different answer per generation. On the second, an alliance
  // member is refused and others must confirm; on the third it is refused outside the design mode;
  // on the first a plain confirmation is enough. The handle covers a room that disappears while
  // the question is open.
  const BuildingHandle self(this);
  auto confirmed = [self](const Json&) {
    if (auto* b = static_cast<BUILDING11*>(self.get())) b->RecycleD();
  };
  if (maps().isInMapRoom2()) {
    if (const auto& alliance = ALLIANCES::_myAlliance()) {
      // Escaped so that markup characters in the name show as text.
      GLOBAL::Message(KEYS::Get("map_alliance_recycle", Json{{"v1", escapeHtml(alliance->name)}}));
      return;
    }
    // The outposts go only once the player confirms: declining keeps them.
    GLOBAL::Message(KEYS::Get("newmap_recycle1"), KEYS::Get("btn_recycle"), [confirmed](const Json& args) {
      GLOBAL::_mapOutpostIDs().clear();
      confirmed(args);
    });
  } else if (maps().isInMapRoom3() && !GLOBAL::_aiDesignMode()) {
    GLOBAL::Message(KEYS::Get("map_cannot_recycle_map_room3"));
    return;
  } else {
    GLOBAL::Message(KEYS::Get("newmap_recycle2"), KEYS::Get("btn_recycle"), confirmed);
  }
  // Goes out once the question has been put, not when it is answered. The refusing branches return
  // before it.
  dispatch(BuildingEvent::ATTEMPT_RECYCLE, this);
}

// The third generation needs no word from the server and recycles at once. Otherwise the room
// stands until RecycleDSuccess gets the reply and calls RecycleB.
void BUILDING11::RecycleD() {
  if (!inLoadMode()) return;
  if (maps().isInMapRoom3()) {
    RecycleB();
    return;
  }
  postMapVersion(1);
}

void BUILDING11::RecycleDSuccess(const Json& reply) {
  GLOBAL::WaitHide();
  // A mode change since the request counts as a failure here: the room stays and no map state is
  // touched.
  if (!value::replySucceeded(reply) || !inLoadMode()) {
    LOGGER::Log("err", printed(field(reply, "error")));
    GLOBAL::ErrorMessage("BUILDING11 RecycleD 1");
    return;
  }
  LOGGER::StatB(Json{{"st1", "world_map"}, {"st2", "leave"}}, std::to_string(maps().worldID));
  // With the stat off 2, a later room at level 2 can ask for the move again.
  if (!maps().isInMapRoom3()) GLOBAL::StatSet("mrl", 1);
  GLOBAL::_bMap() = nullptr;
  maps().setMapRoomVersion(1);
  takeBaseRoot(reply);
  BASE::_baseID() = 0;
  BASE::_loadedFriendlyBaseID() = 0;

  // The outposts' income stops here.
  const std::int64_t now = GLOBAL::Timestamp();
  // The four amounts go to zero and both records keep nothing but the same timestamp, so no
  // earlier income remains in them.
  for (int r = 1; r <= 4; ++r) BASE::_GIP().amount(r).Set(0);
  BASE::_lastProcessedGIP() = now;
  BASE::_rawGIP() = Json{{"t", now}};
  BASE::_processedGIP() = Json{{"t", now}};

  GLOBAL::_mapOutpost().clear();
  takeSaveID(reply);
  maps().BookmarksClear();
  // Read before RecycleB, so the test below sees the level the room had while it stood.
  const std::int64_t level = _lvl.Get();
  RecycleB();
  if (level == 2) GLOBAL::Message(KEYS::Get("newmap_return"));
  dispatch(BuildingEvent::DESTROY_MAPROOM, this);
}

// The room and the map state stay as they were, so the player can try again.
void BUILDING11::RecycleDFail() {
  GLOBAL::WaitHide();
  LOGGER::Log("err", "BUILDING11.Recycle HTTP");
  GLOBAL::ErrorMessage("BUILDING11 RecycleD 2");
}

}  // namespace qf
