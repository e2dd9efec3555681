// Paging: the periodic "updatesaved" poll that brings what changed on the server without a
// save of our own (flags, Radud, protection, stored resources, timed updates, outpost income,
// alliance and power-ups).
#include <algorithm>
#include <cmath>

#include "catalogue/catalogue.hpp"
#include "platform/core/random.hpp"
#include "platform/core/reader.hpp"
#include "progression/QUESTS.hpp"
#include "shell/JSON.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/Console.hpp"
#include "yard/BASE.hpp"
#include "yard/BaseAllianceReply.hpp"
#include "yard/UPDATES.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Compared with _pageErrors, which a successful reply sets back to 0: five failures since the last
// success pass with a console warning, the sixth also raises the error message.
constexpr int kPageFailureLimit = 6;
// One day in seconds, the furthest back that outpost income may be reckoned from.
constexpr std::int64_t kIncomeWindow = 86400;

// Resource number to its key, so 1 gives "r1"; callers keep n between 1 and 4.
std::string incomeKey(int n) { return "r" + std::to_string(n); }


// The load mode as the page request names it: the raid and view forms of the world map
// travel as the plain ones.
std::string pageType() {
  const std::string& m = GLOBAL::_loadmode();
  if (m == "wmattack") return "attack";
  if (m == "wmview") return "view";
  if (m == "iwmattack") return "iattack";
  if (m == "iwmview") return "iview";
  return m;
}

// One outpost's building list to its income record: each harvester's produce at its level,
// scaled by the map's average altitude over the cell's height, at least 1.
Json outpostIncome(Json buildings) {
  // A missing or zero height becomes 100, which avoids dividing by zero below. The key is then
  // erased because the loop takes every remaining entry for a building.
  double height = value::toNumber(buildings.value("height", Json(0)));
  if (height == 0) height = 100;
  buildings.erase("height");
  Json income{{"r1", 0}, {"r2", 0}, {"r3", 0}, {"r4", 0}};
  const double altitude = static_cast<double>(GLOBAL::_averageAltitude().Get());
  for (const auto& [id, b] : buildings.items()) {
    (void)id;
    const std::int64_t type = value::Reader(b).whole("t");
    if (type < 1 || type > 4) continue;
    std::int64_t lvl = value::Reader(b).whole("l");
    if (lvl == 0) lvl = 1;
    const catalogue::BuildingProps* props =
        GLOBAL::catalogue().record(catalogue::Table::Outpost, static_cast<int>(type));
    double produce = 0;
    // Levels count from 1 and the table from 0, so level 3 reads index 2. A level beyond the table
    // leaves produce at 0, and the building still earns the minimum of 1.
    if (props && props->produce && lvl >= 1 && lvl <= static_cast<std::int64_t>(props->produce->size()))
      produce = (*props->produce)[static_cast<std::size_t>(lvl - 1)];
    // With produce 10, altitude 50 and height 100 the amount is 5. With produce 1 it is 0.5, cut
    // to 0 and lifted to 1. Two harvesters of one type add up in the same field.
    const double amount = std::max<double>(1, std::trunc(produce * altitude / height));
    income[incomeKey(static_cast<int>(type))] = value::toNumber(income[incomeKey(static_cast<int>(type))]) + amount;
  }
  return income;
}

// Rebuilds the raw list, the per-outpost incomes and the total from scratch, so applying a second
// reply replaces the first instead of adding to it. The raw copy is taken before the home yard and
// "t" are removed. Outside build and attack mode no income is counted, but the time is still set.
void applyOutpostIncome(Json value) {
  BASE::_rawGIP() = value;
  BASE::_processedGIP() = Json::object();
  BASE::_GIP() = ResourceSet{};
  if (value.is_object()) value.erase("b" + value::numberToText(GLOBAL::_homeBaseID()));
  const bool hadTime = value.is_object() && value.contains("t");
  if (hadTime) {
    BASE::_lastProcessedGIP() = value::Reader(value).whole("t");
    value.erase("t");
  }
  const std::string& mode = GLOBAL::mode();
  if ((mode == "build" || mode == "attack") && value.is_object()) {
    for (auto& [key, entry] : value.items()) {
      if (entry.is_string()) break;  // the rest of the walk is not counted
      Json income;
      // An entry with "r1" is already an income record and is only read. Anything else is treated
      // as a building list, reduced here, and its record also replaces the list in _rawGIP.
      if (entry.is_object() && entry.contains("r1")) {
        income = Json::object();
        for (int n = 1; n <= 4; ++n) income[incomeKey(n)] = value::Reader(entry).whole(incomeKey(n).c_str());
      } else {
        income = outpostIncome(entry.is_object() ? entry : Json::object());
        BASE::_rawGIP()[key] = income;
      }
      BASE::_processedGIP()[key] = income;
      for (int n = 1; n <= 4; ++n) BASE::_GIP().amount(n).Add(value::toNumber(income[incomeKey(n)]));
    }
  }
  if (!hadTime) BASE::_lastProcessedGIP() = BASE::_lastProcessed();
  // A time three days old is raised to one day before now; a more recent one is kept. It is stored
  // as "t" beside the outposts' records, so code walking _processedGIP has to expect that key.
  BASE::_lastProcessedGIP() = std::max(BASE::_lastProcessedGIP(), GLOBAL::Timestamp() - kIncomeWindow);
  BASE::_processedGIP()["t"] = BASE::_lastProcessedGIP();
}

}  // namespace

void BASE::Page() {
  _paging() = true;
  const URLLoaderApi::Pairs fields = {{"baseid", _loadedBaseID()},
                                      {"version", GLOBAL::_version().Get()},
                                      {"lastupdate", UPDATES::_lastUpdateID()},
                                      {"type", pageType()}};
  // Event bases attacked in "wmattack" mode are polled at the same address as the Ashdeep yards,
  // although they are not such yards themselves.
  const bool ashdeep = isAshdeepMainYardOrOutpost() ||
                       (isEventBaseId(static_cast<double>(_baseID())) && GLOBAL::mode() == "wmattack");
  const std::string url = (ashdeep ? GLOBAL::_ashBaseURL() : GLOBAL::_baseURL()) + "updatesaved";
  // Remembers which yard the request was made for. If yardEpoch has changed by the time the answer
  // or the failure arrives, it is dropped, so one yard's data is not written into another.
  const std::uint64_t epoch = state().yardEpoch;
  URLLoaderApi().load(
      url, fields,
      [epoch](const Json& reply) {
        if (state().yardEpoch == epoch) onPageReply(reply);
      },
      [epoch](const std::string&) {
        if (state().yardEpoch == epoch) onPageFailure();
      });
}

// A refused reply ends before any value is applied and leaves _pageErrors alone. _paging is
// cleared on both paths, ahead of the error message in one and of the updates in the other.
void BASE::onPageReply(const value::Json& reply) {
  _lastPaged() = static_cast<std::int32_t>(cosmeticRandom().range(0, 5));
  if (!value::replySucceeded(reply)) {
    LOGGER::Log("err", "Base.Page: " + JSON::encode(reply));
    const std::string error =
        reply.is_object() && reply.contains("error") ? value::toText(reply["error"]) : "";
    _paging() = false;
    GLOBAL::ErrorMessage("Base.Page: " + error);
    return;
  }
  _paging() = false;
  GLOBAL::SetFlags(reply.contains("flags") ? reply["flags"] : Json::object());
  GLOBAL::_unreadMessages() = value::Reader(reply).int32("unreadmessages");
  _pageErrors() = 0;
  // A reply that does not say leaves the balance as it was.
  if (reply.contains("credits") && !reply["credits"].is_null()) {
    _credits().Set(static_cast<double>(value::Reader(reply).whole("credits")));
    GLOBAL::_credits().Set(static_cast<double>(value::Reader(reply).whole("credits")));
  }
  _isProtected() = value::Reader(reply).whole("protected");
  _isFan() = value::Reader(reply).int32("fan");
  _isBookmarked() = value::Reader(reply).int32("bookmarked");
  _installsGenerated() = value::Reader(reply).int32("installsgenerated");

  // Stored resources are taken only in build mode and while the two save counters agree; otherwise
  // the yard's own amounts stand.
  if (GLOBAL::mode() == "build" && reply.contains("resources") && reply["resources"].is_object() &&
      _saveCounterA() == _saveCounterB()) {
    const Json& r = reply["resources"];
    for (int n = 1; n <= 4; ++n) {
      // A missing or zero amount is skipped, so it cannot empty a store.
      const double v = r.contains(incomeKey(n)) ? value::toNumber(r[incomeKey(n)]) : 0;
      if (v == 0) continue;
      // Gains not yet saved are put on top of the server's figure: 1000 with 50 unsaved gives
      // 1050. A negative difference is ignored, so 1000 with -20 stays 1000. Both copies of the
      // balance get the same result.
      const std::int64_t unsaved = _deltaResources().get(n);
      const double amount = v + (unsaved > 0 ? static_cast<double>(unsaved) : 0);
      _resources().amount(n).Set(amount);
      (*GLOBAL::_resources())[incomeKey(n)].Set(amount);
    }
  }

  // These marks are only ever set here; a later reply with 0 does not take them back. They are
  // written before QUESTS::Check at the end, which can then see them.
  if (_isFan() != 0) QUESTS::_global()["bonus_fan"] = 1;
  if (_isBookmarked() != 0) QUESTS::_global()["bonus_bookmark"] = 1;
  if (const std::int64_t gifts = value::Reader(reply).whole("giftsentcount"); gifts != 0)
    QUESTS::_global()["bonus_gifts"] = gifts;
  if (reply.contains("updates") && reply["updates"].is_array() && !reply["updates"].empty())
    UPDATES::Process(reply["updates"]);
  if (reply.contains("buildingresources")) applyOutpostIncome(reply["buildingresources"]);
  yardalliance::apply(reply, true);
  QUESTS::Check();
}

void BASE::onPageFailure() {
  _pageErrors() += 1;
  _paging() = false;
  Console::warning("BASE.Page ERROR");
  // The random part is the same as after a reply, but 10 is added, so _lastPaged starts from a
  // different range after a failure.
  _lastPaged() = static_cast<std::int32_t>(10 + cosmeticRandom().range(0, 5));
  if (_pageErrors() >= kPageFailureLimit) {
    LOGGER::Log("err", "Base.Page HTTP");
    GLOBAL::ErrorMessage("BASE.Page HTTP");
  }
}

}  // namespace qf
