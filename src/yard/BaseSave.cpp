// Save scheduling, the save request and its reply, and purchases.
#include "ai/ATTACK.hpp"
#include "shell/BaseModes.hpp"
#include "buildings/HOUSING.hpp"
#include "buildings/autobanking/AutoBankManager.hpp"
#include "maproom3/MapRoom3OutpostSecured.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/random.hpp"
#include "platform/core/reader.hpp"
#include "progression/QUESTS.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"
#include "yard/MapTakedown.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

namespace {

using Json = value::Json;

// How many later saves a waiting load sends before it goes anyway.
constexpr int kLoadSaveRounds = 3;


void showSaveIcon(bool due) { UI2::saveIconGotoAndStop((due ? 2 : 1) + (inAttackMode() ? 2 : 0)); }

// A server flag as a whole number; 0 when absent or not a number.
std::int64_t flagWhole(const char* name) {
  return value::Reader(GLOBAL::_flags()).int32(name);
}

bool eventRaid() {
  return BASE::isEventBaseId(static_cast<double>(BASE::_baseID())) && GLOBAL::mode() == "wmattack";
}

// The record's value of a name; null when it does not hold it.
const value::Json* recordValue(const BASE::SaveRecord& record, const char* name) {
  for (const auto& [n, v] : record)
    if (n == name) return &v;
  return nullptr;
}

bool usesAshdeepRoute(const BASE::SaveRecord& record) {
  const value::Json* type = recordValue(record, "type");
  const bool ashdeepType = type && type->is_string() && type->get<std::string>() == "ashdeep";
  return BASE::isAshdeepMainYardOrOutpost() || (BASE::_ashdeepSaveLoad() && ashdeepType) || eventRaid();
}


}  // namespace

void BASE::Save(int saveOver, bool returnHome, bool immediate, bool ashdeepRoute) {
  showSaveIcon(true);
  if (saveOver > 0) _saveOver() = saveOver;
  if (returnHome) _returnHome() = true;
  _lastSaveRequest() = GLOBAL::Timestamp();
  _saveCounterA() += 1;
  if (immediate || _pendingPurchase()) SaveB();
  if (isAshdeepMainYardOrOutpost() || ashdeepRoute || GLOBAL::_loadmode() != GLOBAL::mode())
    _ashdeepSaveLoad() = true;
}

bool BASE::SaveB() {
  if (GLOBAL::_halt()) return false;
  // A second or hex map took the yard down: a save now would store it empty. What it was for
  // goes with the next yard's first save.
  if (map_takedown::yardDown()) return false;
  const std::string& mode = GLOBAL::mode();
  if (_blockSave() || mode == "view" || mode == "help" || mode == "wmview" || _loading()) {
    _saveCounterB() = _saveCounterA();
    return false;
  }
  if (_saving()) return false;
  if (GLOBAL::_catchup()) {
    _saveCounterB() = _saveCounterA();
    return false;
  }
  _saving() = true;
  _saveCounterB() = _saveCounterA();

  const SaveRecord record = BuildSaveRecord();

  if (!GLOBAL::_save()) {
    // Nothing will carry what the record took: it is dropped with it.
    state().saveInFlight = State::SaveInFlight{};
    _saving() = false;
    _lastSaved() = GLOBAL::Timestamp();
    return false;
  }
  const std::string url = (usesAshdeepRoute(record) ? GLOBAL::_ashBaseURL() : GLOBAL::_baseURL()) + "save";
  const std::uint64_t epoch = state().yardEpoch;
  URLLoaderApi().load(
      url, URLLoaderApi::Pairs(record.begin(), record.end()),
      [epoch](const Json& reply) {
        if (state().yardEpoch == epoch) onSaveReply(reply);
      },
      [epoch](const std::string&) {
        if (state().yardEpoch == epoch) onSaveFailure();
      });
  if (_saveOver() != 0) {
    _blockSave() = true;
    state().overPosted = true;
  }
  return true;
}

bool BASE::Purchase(const std::string& itemCode, std::int64_t quantity, const std::string& source,
                    bool toInventory) {
  if (_pendingPurchase()) {
    GLOBAL::ErrorMessage(KEYS::Get("msg_err_purchase"), GLOBAL::ERROR_ORANGE_BOX_ONLY);
    return false;
  }
  if (quantity == 0) return false;
  if (quantity < 0) {
    GLOBAL::ErrorMessage("BASE.Purchase zero quantity");
    LOGGER::Log("err", "BASE.Purchase Id " + itemCode + ", illegal quantity " + std::to_string(quantity) +
                           ", possible hack");
    return false;
  }
  _pendingPurchase() = PendingPurchase{itemCode, quantity, _saveCounterA() + 1, source, toInventory};
  if (source != "store") LOGGER::Stat(Json::array({61, itemCode, quantity}));
  Save();
  return true;
}

void BASE::Tick() {
  CallTrace::note("BASE.Tick");
  const std::int64_t configured = flagWhole("savedelay");
  const std::int64_t d = configured != 0 ? configured : 2;
  const std::int64_t t = GLOBAL::Timestamp();
  const bool due = _saveCounterA() != _saveCounterB();
  if (due) {
    const std::string& mode = GLOBAL::mode();
    const std::int64_t sinceRequest = t - _lastSaveRequest(), sinceSaved = t - _lastSaved();
    if (mode == "attack" && _saveOver() != 1) {
      if (sinceRequest > 2 * d || sinceSaved > 15) SaveB();
    } else if (mode == "wmattack" && _saveOver() != 1) {
      if (sinceRequest > 2 * d || sinceSaved > 20) SaveB();
    } else if (sinceRequest >= d || _pendingPurchase() || (!_loadBase().empty() && _saveOver() != 1)) {
      SaveB();
    }
    showSaveIcon(true);
  } else {
    showSaveIcon(false);
  }

  if (t % 10 == 0 && !isAshdeepMainYardOrOutpost()) AutoBankManager::autobank();

  const std::int64_t configuredPage = flagWhole("pageinterval");
  const std::int64_t p = configuredPage != 0 ? configuredPage : cosmeticRandom().range(25, 35);
  if (_lastPaged() >= p && !_paging() && !_saving() && t - _lastSaved() >= p) Page();
  _lastPaged() += 1;

  if (GLOBAL::_extraHousing() < t && HOUSING::_housingUsed().Get() > HOUSING::_housingCapacity().Get()) {
    HOUSING::Cull();
    GLOBAL::_extraHousing() = 0;
    GLOBAL::_extraHousingPower() = 0;
    Save();
  }
  shakeStep();
}

void BASE::onSaveReply(const value::Json& reply) {
  if (!value::replySucceeded(reply)) {
    LOGGER::Log("err", "Base.Save: " + JSON::encode(reply));
    std::string error = reply.is_object() && reply.contains("error") ? value::toText(reply["error"]) : "";
    GLOBAL::ErrorMessage("BASE.SaveB 2: " + error);
    _saving() = false;
    return;
  }
  GLOBAL::CleanAttackersDeltaResources();
  CleanDeltaResources();
  if (GLOBAL::mode() != "build") ATTACK::CleanLoot();
  state().saveInFlight = State::SaveInFlight{};  // the server has what the record took
  state().overPosted = false;

  if (_returnHome() && reply.contains("over") && value::toNumber(reply["over"]) == 1) {
    _saving() = false;
    if (isAshdeepMainYardOrOutpost()) {
      LoadBase("", 0, 0, "ibuild", false, EnumYardType::ASHDEEP_YARD);
    } else {
      const bool mr3 = MapRoomManager::instance().isInMapRoom3();
      LoadBase("", 0, 0, "build", false, mr3 ? EnumYardType::PLAYER : EnumYardType::MAIN_YARD);
    }
    return;
  }

  _saveErrors() = 0;
  _lastSaved() = GLOBAL::Timestamp();
  if (reply.contains("basesaveid")) _lastSaveID() = value::toInt32(value::toNumber(reply["basesaveid"]));
  // A reply that does not say leaves the balance as it was.
  if (reply.contains("credits") && !reply["credits"].is_null()) {
    _credits().Set(value::Reader(reply).whole("credits"));
    GLOBAL::_credits().Set(value::Reader(reply).whole("credits"));
  }
  if (reply.contains("resources") && reply["resources"].is_object() && _saveCounterA() == _saveCounterB()) {
    const Json& r = reply["resources"];
    for (int n = 1; n <= 4; ++n) {
      const std::string k = "r" + std::to_string(n);
      if (!r.contains(k)) continue;
      const double v = value::toNumber(r[k]);
      if (v == 0) continue;
      _resources().amount(n).Set(v);
      if (GLOBAL::mode() == "build") (*GLOBAL::_resources())[k].Set(v);
    }
  }
  _isProtected() = value::Reader(reply).whole("protected");
  _isFan() = value::Reader(reply).int32("fan");
  _isBookmarked() = value::Reader(reply).int32("bookmarked");
  _installsGenerated() = value::Reader(reply).int32("installsgenerated");
  if (_isFan() != 0) QUESTS::_global()["bonus_fan"] = 1;
  if (_isBookmarked() != 0) QUESTS::_global()["bonus_bookmark"] = 1;
  if (reply.contains("updates") && reply["updates"].is_array() && !reply["updates"].empty())
    UPDATES::Process(reply["updates"]);
  // A load waits for a save that holds the yard as it was left. A save asked while this one
  // was on the wire (a monster hatched, a building finished) goes first, or the attack carries
  // monsters the server never saw.
  // (Not from an open second or hex map, which has emptied the yard: that save would store it
  // empty.)
  const bool newerAsked =
      !map_takedown::yardDown() && _saveCounterA() != _saveCounterB() && state().loadSaveRounds < kLoadSaveRounds;
  if (!_loadBase().empty() && !newerAsked) {
    state().loadSaveRounds = 0;
    LoadBaseB();
  }
  if (ATTACK::waitingForSaveToComplete()) ATTACK::End();
  // The attack took the hex cell over: what it brings, and the ways on.
  if (reply.contains("takeover") && reply["takeover"].is_object())
    POPUPS::Push(MapRoom3OutpostSecured::Create(yardType(), reply["takeover"]));
  _saving() = false;
  if (_loadBase().empty()) return;
  if (newerAsked) {
    state().loadSaveRounds += 1;
    if (!SaveB()) {
      state().loadSaveRounds = 0;
      LoadBaseB();
    }
    return;
  }
  // Asked while this reply ran (the end of an attack going home): the save it would wait
  // for is this one, answered, and no other reply would start it.
  state().loadSaveRounds = 0;
  LoadBaseB();
}

void BASE::onSaveFailure() {
  _saveErrors() += 1;
  _saveCounterB() -= 1;
  _saving() = false;
  // The end of an attack is retried like any save until a reply confirms it.
  if (state().overPosted) {
    state().overPosted = false;
    _blockSave() = false;
  }
  if (_saveErrors() >= 5) {
    LOGGER::Log("err", "Base.Save HTTP");
    GLOBAL::ErrorMessage("BASE.Save HTTP");
  }
}

}  // namespace qf
