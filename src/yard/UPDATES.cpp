#include "yard/UPDATES.hpp"

#include <set>

#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/CallTrace.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {
std::set<std::int64_t>& seenIds() {
  static std::set<std::int64_t> ids;
  return ids;
}
}  // namespace

std::vector<UPDATES::Queued>& UPDATES::_updates() {
  static std::vector<Queued> v;
  return v;
}
std::int64_t& UPDATES::_lastUpdateID() {
  static std::int64_t id = 0;
  return id;
}
std::vector<json::Json>& UPDATES::_applied() {
  static std::vector<json::Json> v;
  return v;
}

void UPDATES::Setup() {
  _updates().clear();
  _applied().clear();
  seenIds().clear();
  _lastUpdateID() = 0;
}

void UPDATES::Process(const json::Json& entries) {
  if (!GLOBAL::_save() || !entries.is_array()) return;
  for (const auto& entry : entries) {
    if (!entry.is_object() || !entry.contains("data")) continue;
    const auto& raw = entry["data"];
    if (!raw.is_string() || raw.get<std::string>().empty()) continue;
    std::int64_t id = 0;
    if (entry.contains("id") && entry["id"].is_number()) id = static_cast<std::int64_t>(entry["id"].get<double>());
    if (!seenIds().insert(id).second) continue;
    if (id > _lastUpdateID()) _lastUpdateID() = id;
    json::Json records;
    try {
      records = json::decode(raw.get<std::string>());
    } catch (const json::DecodeError&) {
      continue;
    }
    if (!records.is_array()) continue;
    auto text = [&](const char* key) {
      if (!entry.contains(key)) return std::string();
      const auto& v = entry[key];
      return v.is_string() ? v.get<std::string>() : json::encode(v);
    };
    for (const auto& r : records) {
      if (r.is_array() && r.size() >= 2 && r[0].is_number() && r[1].is_string())
        _updates().push_back({text("fbid"), text("name"), r});
    }
  }
}

void UPDATES::Check() {
  CallTrace::note("UPDATES.Check");
  if (!GLOBAL::_save()) return;
  const std::int64_t now = GLOBAL::Timestamp();
  auto& q = _updates();
  for (std::size_t i = 0; i < q.size();) {
    if (q[i].data[0].get<double>() <= static_cast<double>(now) && Action(q[i])) {
      q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

bool UPDATES::Action(const Queued& record) {
  if (!GLOBAL::_save() || BASE::isAshdeepMainYardOrOutpost()) return false;
  // Buildings, roster, storage and reward handlers take these once they exist.
  _applied().push_back(record.data);
  return true;
}

void UPDATES::Create(json::Json& record, std::int64_t yardId) {
  if (BASE::isAshdeepMainYardOrOutpost()) return;
  CreateB(record, yardId != 0 ? yardId : BASE::_loadedBaseID(), _lastUpdateID());
}

void UPDATES::CreateB(json::Json& record, std::int64_t yardId, std::int64_t lastUpdate) {
  if (!GLOBAL::_save() || BASE::isAshdeepMainYardOrOutpost() || !record.is_array()) return;
  if (GLOBAL::mode() == "build" && GLOBAL::_friendCount() == 0) return;
  record.insert(record.begin(), json::Json(GLOBAL::Timestamp()));
  const std::string root = GLOBAL::_baseURL2().empty() ? GLOBAL::_baseURL() : GLOBAL::_baseURL2();
  const bool help = GLOBAL::mode() == "help" || GLOBAL::mode() == "ihelp";
  URLLoaderApi().load(
      root + "saveupdate",
      {{"baseid", yardId},
       {"data", json::encode(json::Json::array({record}))},
       {"lastupdate", lastUpdate},
       {"help", help ? "true" : "false"}},
      [](const json::Json& reply) {
        if (reply.is_object() && reply.contains("error") && reply["error"].is_number() &&
            reply["error"].get<double>() == 0) {
          if (reply.contains("updates")) Process(reply["updates"]);
          return;
        }
        LOGGER::Log("err", "UPDATES.Create: " + json::encode(reply));
        GLOBAL::ErrorMessage("UPDATES.Create");
      },
      [](const std::string&) { LOGGER::Log("err", "UPDATES.Create HTTP"); });
}

}  // namespace qf
