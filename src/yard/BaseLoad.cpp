// The yard load: LoadBase decides whether a load goes now, waits for the save in flight or is
// refused; LoadBaseB resets the hub for the new mode; Load empties the yard and posts "load";
// the reply is read here in its fixed order (BaseLoadReply.cpp) and ends in the yard build.
#include <cmath>
#include <stdexcept>

#include "ai/ATTACK.hpp"
#include "alliances/ALLIANCES.hpp"
#include "ai/ResourceBombs.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingOverlay.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "effects/Fire.hpp"
#include "effects/GIBLETS.hpp"
#include "effects/LASERS.hpp"
#include "effects/ParticleText.hpp"
#include "maproom/MAPROOM.hpp"
#include "maproom_ashdeep/MAPROOM_ASHDEEP.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/MonsterArena.hpp"
#include "platform/core/reader.hpp"
#include "player/Player.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "projectiles/PROJECTILES.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/YardArena.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/debug/Console.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/BaseLoadReply.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

namespace {

// Shells kept ready with their pictures: about what the towers of a full yard have in flight.
constexpr int kWarmShells = 64;

using Json = value::Json;

// Which yard was asked for, for checks that read the call trace (nothing is kept unless it is on).
void traceLoad(const std::string& url, double userid, double baseid, const std::string& mode, bool reloadOnError,
               int type) {
  if (!CallTrace::state().on) return;
  CallTrace::note("BASE.Load " + Json{{"url", url},
                                      {"userid", userid},
                                      {"baseid", baseid},
                                      {"mode", mode},
                                      {"reloadOnError", reloadOnError},
                                      {"yardType", type >= 0 ? static_cast<std::uint32_t>(type) : BASE::yardType()}}
                                     .dump());
}

bool isOneOf(const std::string& mode, std::initializer_list<const char*> modes) {
  for (const char* m : modes)
    if (mode == m) return true;
  return false;
}

double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

void hideMaps() {
  if (MAPROOM_ASHDEEP::_open()) MAPROOM_ASHDEEP::Hide();
  if (MAPROOM::_open()) MAPROOM::Hide();
}

// The two forms of the base root the "Incorrect map version" answer switches between.
std::string plainBaseRoot() { return GLOBAL::serverUrl() + "base/"; }
std::string apiBaseRoot() { return GLOBAL::serverUrl() + "api/qf/base/"; }

// (third-last digit + last digit) of the player id, modulo 10: 8 or 9 asks for a promotion check.
bool promotionCheckDigits() {
  const std::vector<int>& d = LOGIN::_digits();
  const std::size_t n = d.size();
  const int last = n >= 1 ? d[n - 1] : 0;
  const int thirdLast = n >= 3 ? d[n - 3] : 0;
  const int sum = (thirdLast + last) % 10;
  return sum == 8 || sum == 9;
}

void sendLoad(const BASE::State::LoadRequest& request);

// Sends the last request again (the retry button after an unreadable reply).
void retryLoad(const Json&) {
  if (BASE::_loading()) return;
  sendLoad(BASE::state().lastLoad);
}

void sendLoad(const BASE::State::LoadRequest& request) {
  MapRoomManager& maps = MapRoomManager::instance();
  BASE::State& s = BASE::state();
  s.lastLoad = request;

  BASE::_loading() = true;
  BASE::_baseID() = value::toInt64(request.baseid);
  BASE::_baseLevel() = 0;
  BASE::_saveOver() = 0;
  BASE::_returnHome() = false;
  BASE::_saveProtect() = 0;

  PLEASEWAIT::Hide();
  BASE::Cleanup();

  if (maps.isInMapRoom3() ? request.type != -1 : request.type >= 0)
    BASE::yardType() = static_cast<std::uint32_t>(request.type);

  // The yard owner's record is made anew for every yard: the user's own stays with the
  // attacking player through attacks and visits, and another yard's roster must not fill it.
  GLOBAL::player() = Player::freshRecordOf(GLOBAL::player().get());
  if (BASE::isMainYardOrAshdeepMainYard() && GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD)
    GLOBAL::setAttackingPlayer(GLOBAL::player());
  // A first load outside build mode (help at login) has no attacker yet: the player's own
  // record stands in.
  if (!GLOBAL::attackingPlayer()) GLOBAL::setAttackingPlayer(GLOBAL::player());
  if (const auto& attacker = GLOBAL::attackingPlayer()) attacker->isAttacking = attacker != GLOBAL::player();

  PLEASEWAIT::Show(KEYS::Get("msg_loading"));

  GRID::CreateGrid();
  POPUPS::Setup();
  UI2::Clear();
  CREEPS::Clear();
  GLOBAL::Clear();
  MAP::Clear();
  CREATURES::Clear();
  // Shots first: they are made in the yard arena freed below.
  PROJECTILES::Clear();
  FIREBALLS::Clear();
  MonsterArena::instance().NewYard();
  YardArena::instance().clear();
  PROJECTILES::Warm(kWarmShells);
  GIBLETS::Clear();
  CREATURELOCKER::Setup();
  UPDATES::Setup();
  BuildingOverlay::Clear();
  ParticleText::Clear();
  SPRITES::Clear();
  SPRITES::Setup();
  Fire::Clear();
  LASERS::Clear();
  // A weapon still in use belongs to the yard it was used on.
  SiegeWeapons::deactivateWeapon();
  ResourceBombs::Clear();
  ResourceBombs::Data();
  ATTACK::Setup();

  GLOBAL::_catchup() = true;
  BASE::_mushroomList().clear();
  BASE::_lastSpawnedMushroom() = 0;
  // The next yard's champions come with its reply; a reply that never comes leaves none.
  BASE::_guardianData().clear();

  std::string type = GLOBAL::_loadmode();
  if (maps.isInMapRoom2or3()) {
    if (type == "wmattack") type = "attack";
    if (type == "wmview") type = "view";
  }
  hideMaps();

  URLLoaderApi::Pairs fields;
  fields.emplace_back("userid", request.userid > 0 ? Json(request.userid) : Json(""));
  if (request.cellId != 0) fields.emplace_back("cellid", request.cellId);
  fields.emplace_back("baseid", BASE::_baseID());
  fields.emplace_back("type", type);
  if (GLOBAL::_checkPromo() == 1 && promotionCheckDigits()) fields.emplace_back("checkpromotion", 1);
  for (const Json& pair : BASE::_addtionalLoadArguments())
    if (pair.is_array() && pair.size() == 2 && pair[0].is_string())
      fields.emplace_back(pair[0].get<std::string>(), pair[1]);

  if (!BASE::_loadedSomething() && GLOBAL::pageBridge())
    GLOBAL::CallJS("kq.recordStats", Json::array({"basestart"}));

  std::string address;
  if (!request.url.empty()) {
    address = request.url + "load";
  } else if (BASE::isAshdeepMainYardOrOutpost() ||
             (BASE::isEventBaseId(static_cast<double>(BASE::_baseID())) &&
              GLOBAL::_loadmode() == "wmattack")) {
    address = GLOBAL::_ashBaseURL() + "load";
  } else {
    address = GLOBAL::_baseURL() + "load";
  }

  // A reply that arrives after another load emptied the yard belongs to a yard that is gone.
  const std::uint64_t epoch = s.yardEpoch;
  URLLoaderApi().load(
      address, fields,
      [epoch](const Json& reply) {
        if (BASE::state().yardEpoch == epoch) BASE::handleBaseLoadSuccessful(reply);
      },
      [epoch](const std::string& failure) {
        if (BASE::state().yardEpoch == epoch) BASE::handleBaseLoadError(failure);
      });
}

// The yard asked for is taken: the player is told and taken home on OK.
void yardTaken() {
  PLEASEWAIT::Hide();
  BASE::_loading() = false;
  GLOBAL::Message(
      KEYS::Get("mr3_baseoccupied_message"), KEYS::Get("btn_ok"),
      [](const Json&) { BASE::LoadBase("", 0, 0, GLOBAL::e_BASE_MODE().BUILD); }, nullptr, "", {}, nullptr, 1,
      false);
}

// A successful reply that cannot be read: what was read stays, the yard is not built, and
// the message box offers the same request again.
void unreadable(const std::string& why) {
  LOGGER::Log("err", "Failed to load user base with error: " + why);
  PLEASEWAIT::Hide();
  BASE::_loading() = false;
  GLOBAL::Message(KEYS::Get("err_loading_base"), KEYS::Get("btn_retry"), retryLoad);
}

void errorReply(const Json& reply) {
  const Json& error = reply.is_object() && reply.contains("error") ? reply["error"] : Json();
  if (GLOBAL::_reloadonerror()) {
    GLOBAL::CallJS("reloadPage");
    return;
  }
  BASE::State& s = BASE::state();
  if (GLOBAL::_local() && error.is_string() && error.get<std::string>() == "Incorrect map version" &&
      !s.rootFlipped) {
    // Once per load: a server that refuses both forms gets the error box below, not a loop.
    s.rootFlipped = true;
    GLOBAL::_baseURL() = GLOBAL::_baseURL() == plainBaseRoot() ? apiBaseRoot() : plainBaseRoot();
    BASE::_loading() = false;
    sendLoad({});
    return;
  }
  GLOBAL::ErrorMessage(error.is_string() ? error.get<std::string>() : value::toText(error),
                       GLOBAL::ERROR_ORANGE_BOX_ONLY);
  PLEASEWAIT::Hide();
}

}  // namespace

bool BASE::LoadBase(const std::string& url, double userid, double baseid, const std::string& baseMode,
                    bool isError, int type, double cellId, const value::Json& keyValuePair) {
  MapRoomManager& maps = MapRoomManager::instance();
  userid = finiteOr0(userid);
  baseid = finiteOr0(baseid);
  std::string mode = baseMode;

  const bool onMap23 = maps.isInMapRoom2or3();
  // An open second- or third-generation map has emptied the yard: there is none to save.
  const bool yardShown = !(onMap23 && maps.isOpen);
  if (onMap23 && maps.isOpen) maps.Hide();
  hideMaps();

  if (!onMap23 && isOneOf(mode, {"attack", "iattack"}) && GLOBAL::mode() != GLOBAL::e_BASE_MODE().BUILD)
    return false;
  if (_loading()) return true;

  GLOBAL::_reloadonerror() = isError;
  if (baseid == 0 && userid == 0 && mode != "ibuild") mode = GLOBAL::e_BASE_MODE().BUILD;

  if (isOneOf(mode, {"attack", "wmattack"}) && !onMap23 &&
      (!GLOBAL::_bFlinger() || !GLOBAL::_bFlinger()->_canFunction) && !isAshdeepMainYardOrOutpost()) {
    LOGGER::Log("err", "Impossible fling");
    GLOBAL::ErrorMessage("BASE.LoadBase impossible fling", GLOBAL::ERROR_OOPS_AND_ORANGE_BOX);
    return false;
  }

  traceLoad(url, userid, baseid, mode, isError, type);
  // The extra pair waits with the load: a paid attack that waits for a save still carries
  // its payment.
  const Json extra = keyValuePair.is_array() && keyValuePair.size() == 2 ? keyValuePair : Json();
  _loadBase() = {url.empty() ? Json() : Json(url), userid, baseid, mode, type, cellId, extra};
  state().loadSaveRounds = 0;

  const bool attack = isOneOf(mode, {"attack", "wmattack", "iattack", "iwmattack"});
  if (attack && yardShown) {
    // An attack takes along the monsters of the yard it leaves, so it goes after a save that
    // holds that yard as it is left, on every map: a monster hatched asks no save, and the
    // server refuses the saves of an attack that brings back monsters it never saw. A save
    // already on the wire holds the yard as it was; this one follows it, and the yard stands
    // still until the load goes.
    if (!onMap23) PLEASEWAIT::Show(KEYS::Get("msg_preparing"));
    Save(0, false, true);
    // No save goes (a visit's yard is not saved): the load goes now.
    if (!_saving()) LoadBaseB();
  } else if (_saving()) {
    // The reply of the save on the wire starts the load.
  } else {
    // Also an attack from an open second or hex map: a save asked while it stood open would
    // store the emptied yard.
    LoadBaseB();
  }
  return true;
}

void BASE::LoadBaseB() {
  Console::print("|BASE| - LoadBaseB() _loadBase:" + Json(_loadBase()).dump());
  if (_loadBase().size() < 6) return;
  // The server files an update record in the yard the player has open: those of the yard
  // left reach it before the load moves the player on (a sign placed on the way out).
  if (UPDATES::sending()) {
    UPDATES::afterSent([] {
      // A save asked meanwhile starts the load from its reply.
      if (!_saving()) LoadBaseB();
    });
    return;
  }
  const base::JsonList pending = _loadBase();
  _loadBase().clear();

  GLOBAL::_baseURL2() = pending[0].is_string() ? pending[0].get<std::string>() : "";
  State::LoadRequest request;
  request.url = GLOBAL::_baseURL2();
  request.userid = finiteOr0(value::toNumber(pending[1]));
  request.baseid = finiteOr0(value::toNumber(pending[2]));
  const std::string mode = pending[3].is_string() ? pending[3].get<std::string>() : "build";
  request.type = value::toInt32(value::toNumber(pending[4]));
  request.cellId = value::toInt32(value::toNumber(pending[5]));

  GLOBAL::Setup(mode);
  // A passed descent leaves the player out of it from the first yard built after it (the
  // capture's realm-yard load, the portal's switch); the capture's attack yard stays as it is.
  if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD &&
      GLOBAL::StatGet(MAPROOM_DESCENT::kLevelStat) >= MAPROOM_DESCENT::_descentLvlMax)
    MAPROOM_DESCENT::_inDescent() = false;
  state().rootFlipped = false;
  if (pending.size() > 6 && pending[6].is_array()) _addtionalLoadArguments().push_back(pending[6]);
  sendLoad(request);
  _addtionalLoadArguments().clear();
}

void BASE::Load(const std::string& url, double userid, double baseid, int type, double cellId) {
  userid = finiteOr0(userid);
  baseid = finiteOr0(baseid);
  traceLoad(url, userid, baseid, GLOBAL::mode(), GLOBAL::_reloadonerror(), type);
  state().rootFlipped = false;
  ALLIANCES::Setup();
  sendLoad({url, userid, baseid, type, cellId});
}

void BASE::handleBaseLoadSuccessful(const value::Json& reply) {
  if (!value::replySucceeded(reply)) {
    errorReply(reply);
    yardload::closingStatistics();
    return;
  }
  if (reply.contains("ownershipchanged") || reply.contains("baseoccupied")) {
    yardTaken();
    return;
  }
  // Building the yard is the reply's last step: whatever fails in it ends the load on the
  // same road as an unreadable reply, never behind a wait box that stays.
  try {
    yardload::readReply(reply);
  } catch (const std::exception& e) {
    unreadable(e.what());
    return;
  }
  yardload::closingStatistics();
}

void BASE::handleBaseLoadError(const std::string& failure) {
  // A reply arrived but is no JSON object: the same box as a reply without a required key,
  // so the player can try again instead of facing a wait box that never goes.
  if (failure.rfind("URLLoaderApi bad reply", 0) == 0 || failure.rfind("URLLoaderApi empty reply", 0) == 0) {
    unreadable(failure);
    return;
  }
  if (GLOBAL::_reloadonerror()) {
    GLOBAL::CallJS("reloadPage");
    return;
  }
  LOGGER::Log("err", "BASE.Load HTTP");
  PLEASEWAIT::Hide();
  GLOBAL::ErrorMessage("BASE.Load HTTP", GLOBAL::ERROR_OOPS_ONLY);
}

}  // namespace qf
