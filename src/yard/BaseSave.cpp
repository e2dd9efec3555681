// Save scheduling, the save request and its reply, and purchases.
#include "buildings/HOUSING.hpp"
#include "buildings/autobanking/AutoBankManager.hpp"
#include "platform/core/random.hpp"
#include "shell/JSON.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

std::int64_t now() { return GLOBAL::Timestamp(); }

bool attackMode() { return GLOBAL::mode() == "attack" || GLOBAL::mode() == "wmattack"; }

void showSaveIcon(bool due) { UI2::saveIconGotoAndStop((due ? 2 : 1) + (attackMode() ? 2 : 0)); }

// A server flag as a whole number; 0 when absent or not a number.
std::int64_t flagWhole(const char* name) {
  const Json& flags = GLOBAL::_flags();
  if (!flags.is_object() || !flags.contains(name)) return 0;
  return value::toInt32(value::toNumber(flags[name]));
}

Json resourceObject(const DeltaResources& deltas, const ResourceSet& set, bool nonZeroOnly) {
  Json out = Json::object();
  for (int n = 1; n <= 4; ++n) {
    if (nonZeroOnly && deltas.get(n) == 0) continue;
    out["r" + std::to_string(n)] = deltas.get(n);
  }
  for (int n = 1; n <= 4; ++n) out["r" + std::to_string(n) + "max"] = set.cap(n);
  return out;
}

// The fields of the save record that the yard model computes so far, in record order.
URLLoaderApi::Pairs buildRecord() {
  BASE::CalcResources();
  for (int n = 1; n <= 4; ++n) {
    const std::int64_t balance = BASE::_resources().get(n);
    if (balance < 0) {
      LOGGER::Log("err", "Negative resource r" + std::to_string(n) + " " + std::to_string(balance));
      BASE::Fund(n, static_cast<double>(-balance), true, nullptr, false, false);
    }
  }
  BASE::SaveDeltaResources();
  const double empireValue = BASE::CalcBaseValue();

  URLLoaderApi::Pairs record;
  record.emplace_back("baseid", BASE::_baseID());
  record.emplace_back("resources",
                      JSON::encode(resourceObject(BASE::_savedDeltaResources(), BASE::_resources(), false)));
  record.emplace_back("basevalue", BASE::_baseValue());
  record.emplace_back("points", BASE::_basePoints());
  record.emplace_back("basesaveid", BASE::_lastSaveID());
  record.emplace_back("clienttime", now());
  record.emplace_back("version", GLOBAL::_version().Get());
  if (BASE::_saveOver() != 0) record.emplace_back("over", BASE::_saveOver());
  if (auto& purchase = BASE::_pendingPurchase()) {
    Json item = Json::array({purchase->itemCode, purchase->quantity});
    if (purchase->toInventory) item.push_back("inv=1");
    record.emplace_back("purchase", JSON::encode(item));
    purchase.reset();
  }
  record.emplace_back("timeplayed", GLOBAL::_timePlayed());
  GLOBAL::_timePlayed() = 0;
  record.emplace_back("empirevalue", empireValue);
  if (BASE::_isavedDeltaResources().anyNonZero())
    record.emplace_back(
        "iresources", JSON::encode(resourceObject(BASE::_isavedDeltaResources(), BASE::_iresources(), true)));
  return record;
}

bool usesAshdeepRoute() {
  return BASE::isAshdeepMainYardOrOutpost() || BASE::_ashdeepSaveLoad() ||
         (BASE::isEventBaseId(static_cast<double>(BASE::_baseID())) && GLOBAL::mode() == "wmattack");
}

}  // namespace

void BASE::Save(int saveOver, bool returnHome, bool immediate, bool ashdeepRoute) {
  ++state().saveRequests;
  showSaveIcon(true);
  if (saveOver > 0) _saveOver() = saveOver;
  if (returnHome) _returnHome() = true;
  _lastSaveRequest() = now();
  _saveCounterA() += 1;
  if (immediate || _pendingPurchase()) SaveB();
  if (isAshdeepMainYardOrOutpost() || ashdeepRoute || GLOBAL::_loadmode() != GLOBAL::mode())
    _ashdeepSaveLoad() = true;
}

bool BASE::SaveB() {
  if (GLOBAL::_halt()) return false;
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

  URLLoaderApi::Pairs record = buildRecord();

  if (!GLOBAL::_save()) {
    _saving() = false;
    _lastSaved() = now();
    return false;
  }
  // The "type" field belongs to the full record; until it exists the Ashdeep route
  // follows the yard and the request marks alone.
  const std::string url = (usesAshdeepRoute() ? GLOBAL::_ashBaseURL() : GLOBAL::_baseURL()) + "save";
  const std::uint64_t epoch = state().yardEpoch;
  URLLoaderApi().load(
      url, record,
      [epoch](const Json& reply) {
        if (state().yardEpoch == epoch) onSaveReply(reply);
      },
      [epoch](const std::string&) {
        if (state().yardEpoch == epoch) onSaveFailure();
      });
  if (_saveOver() != 0) _blockSave() = true;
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
  const std::int64_t t = now();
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
  const std::int64_t p = configuredPage != 0 ? configuredPage : simulationRandom().range(25, 35);
  if (_lastPaged() >= p && !_paging() && !_saving() && t - _lastSaved() >= p) Page();
  _lastPaged() += 1;

  if (GLOBAL::_extraHousing() < t && HOUSING::_housingUsed() > HOUSING::_housingCapacity()) {
    HOUSING::Cull();
    GLOBAL::_extraHousing() = 0;
    GLOBAL::_extraHousingPower() = 0;
    Save();
  }
  shakeStep();
}

// The parts of the reply that the yard's save state owns; the rest of the reply (loads
// waiting, the end of an attack, timed updates) is applied by the load flow.
void BASE::onSaveReply(const value::Json& reply) {
  const bool ok = reply.is_object() && reply.contains("error") && value::looseEqualsZero(reply["error"]);
  if (!ok) {
    LOGGER::Log("err", "Base.Save: " + JSON::encode(reply));
    std::string error = reply.is_object() && reply.contains("error") ? value::toText(reply["error"]) : "";
    GLOBAL::ErrorMessage("BASE.SaveB 2: " + error);
    _saving() = false;
    return;
  }
  GLOBAL::CleanAttackersDeltaResources();
  CleanDeltaResources();

  auto whole = [&](const char* name) -> std::int32_t {
    return reply.contains(name) ? value::toInt32(value::toNumber(reply[name])) : 0;
  };
  _saveErrors() = 0;
  _lastSaved() = now();
  if (reply.contains("basesaveid")) _lastSaveID() = whole("basesaveid");
  _credits().Set(whole("credits"));
  GLOBAL::_credits().Set(whole("credits"));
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
  _isProtected() = whole("protected");
  _isFan() = whole("fan");
  _isBookmarked() = whole("bookmarked");
  _installsGenerated() = whole("installsgenerated");
  _saving() = false;
}

void BASE::onSaveFailure() {
  _saveErrors() += 1;
  _saveCounterB() -= 1;
  _saving() = false;
  if (_saveErrors() >= 5) {
    LOGGER::Log("err", "Base.Save HTTP");
    GLOBAL::ErrorMessage("BASE.Save HTTP");
  }
}

}  // namespace qf
