#include "invasion.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/core/value.hpp"
#include "routes.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

constexpr const char* kStartKey = "invasion/start";
constexpr std::int64_t kWeek = 604800;
constexpr std::int64_t kEdition = 100;  // stats are kept as value + 100 in this edition
constexpr std::int64_t kWaves = 32;
constexpr std::int64_t kLastPhase = 4;

const Json* statOf(const Json& stats, const char* key) {
  if (!stats.is_object() || !stats.contains("other") || !stats["other"].is_object()) return nullptr;
  const Json& other = stats["other"];
  return other.contains(key) ? &other[key] : nullptr;
}

// The stored form of a stat: 0 when absent or no number.
std::int64_t raw(const Json* v) {
  if (!v || !(v->is_number() || v->is_string())) return 0;
  return qf::value::toInt64(qf::value::toNumber(*v));
}

// The value a stored form stands for: 0 below this edition's offset.
std::int64_t decoded(std::int64_t stored) { return stored < kEdition ? 0 : stored % 100; }

bool weekRunning(std::int64_t start, std::int64_t now) { return start > 0 && start <= now && now < start + kWeek; }

bool allowed(const std::string& key, std::int64_t before, std::int64_t after, std::int64_t start, std::int64_t now) {
  if (after == before) return true;
  if (key == "wmi_wave")
    return weekRunning(start, now) && decoded(before) < kWaves && after == kEdition + decoded(before) + 1;
  if (key == "lasttdpopup") return after >= kEdition && after <= kEdition + kLastPhase;
  // "wmi_end": the end window, shown once the event has begun.
  return after == kEdition + 1 && start > 0 && now >= start;
}

}  // namespace

std::int64_t invasionStart(Store& store) {
  const auto text = store.value(kStartKey);
  if (!text) return 0;
  try {
    return std::stoll(*text);
  } catch (const std::exception&) {
    return 0;
  }
}

void setInvasionStart(Store& store, std::int64_t start) { store.putValue(kStartKey, std::to_string(start)); }

int keepInvasionStats(Store& store, Json& sent, const Json& stored, std::int64_t now) {
  if (!sent.is_object()) return 0;
  const std::int64_t start = invasionStart(store);
  int kept = 0;
  for (const char* key : {"wmi_wave", "lasttdpopup", "wmi_end"}) {
    const Json* was = statOf(stored, key);
    const Json* now_ = statOf(sent, key);
    if (!now_) {
      if (!was) continue;
    } else if (allowed(key, raw(was), raw(now_), start, now)) {
      continue;
    }
    std::fprintf(stderr, "quillfen-devserver: refused the invasion stat %s = %lld (kept %lld; week from %lld, now %lld)\n",
                 key, static_cast<long long>(raw(now_)), static_cast<long long>(raw(was)), static_cast<long long>(start),
                 static_cast<long long>(now));
    if (!sent["other"].is_object()) sent["other"] = Json::object();
    if (was)
      sent["other"][key] = *was;
    else
      sent["other"].erase(key);
    ++kept;
  }
  return kept;
}

void addInvasionControl(Router& r) {
  // start (game seconds, 0 unsets it): the event's week; id (or token) with wave (0 to 32): the
  // waves that player has won, stored in the main yard's stat as the client stores it.
  r.control("invasion", [](Call& c) {
    if (c.has("start")) setInvasionStart(c.ctx.store, std::max<std::int64_t>(0, std::stoll(c.field("start"))));
    Json reply{{"error", 0}, {"start", invasionStart(c.ctx.store)}};
    if (c.has("wave")) {
      const std::int64_t won = std::stoll(c.field("wave"));
      if (won < 0 || won > kWaves) throw std::invalid_argument("wave is 0 to 32");
      const std::int64_t player = existingPlayer(c).id;
      Json yard = readYard(c.ctx.store, YardRoot::Base, player, 0);
      if (!yard["stats"].is_object()) yard["stats"] = Json::object();
      if (!yard["stats"]["other"].is_object()) yard["stats"]["other"] = Json::object();
      yard["stats"]["other"]["wmi_wave"] = kEdition + won;
      writeYard(c.ctx.store, YardRoot::Base, player, 0, yard);
      reply["wave"] = won;
    }
    return Reply::json(reply);
  });
}

}  // namespace qf::dev
