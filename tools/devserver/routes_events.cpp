// The replayable events under the API root's "qf/event/": the start dates the client chose,
// the summed score of each event, resets, e-mail sign-ups and the yard crawl's list of event
// yards, one record per player and event ("event/<userid>/<eventid>"). The server knows each
// event's running time and fixed date and refuses starts and gains that do not fit them; the
// score is its own sum of the gains it took, and the crawl's never passes its destroyed yards. The "events" save member is the player's too: kept from saves of the main
// yard only, and handed back with the loads of the player's own yards.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/value.hpp"
#include "routes.hpp"
#include "world.hpp"

namespace qf::dev {

namespace {

struct EventKind {
  std::int64_t id;
  std::int64_t duration;
  std::int64_t fixedStart;  // 0: the client chooses the start for the player
};
constexpr EventKind kEvents[] = {{1, 345600, 0}, {2, 345600, 0}, {5, 432000, 1342724400}, {7, 345600, 0}};
// A chosen start lies three to seven days ahead of the client's clock, which the load set from
// ours; a minute either side covers the time the request takes.
constexpr std::int64_t kEarliestStart = 259200, kLatestStart = 604800, kClockSlack = 60;
// The event store stays open two days after the end; gains arrive until then.
constexpr std::int64_t kAfterEnd = 172800;
// No single report of a gain is larger.
constexpr double kLargestGain = 1e7;

const EventKind* kindOf(const std::string& text) {
  const double id = qf::value::textToNumber(text);
  for (const EventKind& k : kEvents)
    if (static_cast<double>(k.id) == id) return &k;
  return nullptr;
}

std::string recordKey(std::int64_t player, std::int64_t event) {
  return "event/" + std::to_string(player) + "/" + std::to_string(event);
}
std::string playerEventsKey(std::int64_t player) { return "events/" + std::to_string(player); }

Json storedEvent(Store& store, std::int64_t player, std::int64_t event) {
  Json record = decodedOr(store.value(recordKey(player, event)), Json::object());
  return record.is_object() ? record : Json::object();
}

void keepEvent(Store& store, std::int64_t player, std::int64_t event, const Json& record) {
  store.putValue(recordKey(player, event), qf::json::encode(record));
}

// A whole number of seconds sent as text, or none.
std::optional<std::int64_t> seconds(const Call& c, const char* name) {
  const double v = qf::value::textToNumber(c.field(name));
  if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e12) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

double scoreOf(const Json& record) { return record.value("score", Json(0)).get<double>(); }

// The yard crawl's event yards: the player's own list, made at the first ask, each {id,
// destroyed}. Their base ids lie above every player's own.
constexpr std::int64_t kCrawlEvent = 1, kCrawlYards = 10, kFirstEventBase = 900001;

Json crawlBases(Store& store, std::int64_t player) {
  Json record = storedEvent(store, player, kCrawlEvent);
  if (!record.contains("bases") || !record["bases"].is_array()) {
    record["bases"] = Json::array();
    for (std::int64_t i = 0; i < kCrawlYards; ++i) record["bases"].push_back(Json{{"id", kFirstEventBase + i}, {"destroyed", false}});
    keepEvent(store, player, kCrawlEvent, record);
  }
  return record["bases"];
}

// The crawl's score is its destroyed yards: no gain may take it past them.
std::int64_t destroyedYards(Store& store, std::int64_t player) {
  std::int64_t n = 0;
  for (const Json& base : crawlBases(store, player)) n += base.value("destroyed", false) ? 1 : 0;
  return n;
}

Reply startEvent(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const EventKind* kind = kindOf(c.field("eventid"));
  if (!kind) return Reply::error("No such event.");
  const auto start = seconds(c, "starttime"), end = seconds(c, "endtime");
  if (!start || !end || *end - *start != kind->duration) return Reply::error("The event's dates do not fit it.");
  const std::int64_t now = c.ctx.now();
  if (kind->fixedStart != 0 ? *start != kind->fixedStart
                            : *start <= now + kEarliestStart - kClockSlack || *start >= now + kLatestStart + kClockSlack)
    return Reply::error("The event cannot start then.");
  // A new start begins a new course of the event: its score starts from nothing.
  Json record = storedEvent(c.ctx.store, c.player->id, kind->id);
  record["starttime"] = *start;
  record["endtime"] = *end;
  record["score"] = 0;
  keepEvent(c.ctx.store, c.player->id, kind->id, record);
  return Reply::json(Json{{"error", 0}});
}

Reply updateScore(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const EventKind* kind = kindOf(c.field("eventid"));
  if (!kind) return Reply::error("No such event.");
  const double delta = qf::value::textToNumber(c.field("delta"));
  if (!std::isfinite(delta) || delta <= 0 || delta > kLargestGain) return Reply::error("Invalid score gain.");
  Json record = storedEvent(c.ctx.store, c.player->id, kind->id);
  if (!record.contains("starttime")) return Reply::error("The event has not been started.");
  const std::int64_t now = c.ctx.now();
  if (now + kClockSlack < record["starttime"].get<std::int64_t>() ||
      now > record["endtime"].get<std::int64_t>() + kAfterEnd)
    return Reply::error("The event is not running.");
  if (kind->id == kCrawlEvent && scoreOf(record) + delta > static_cast<double>(destroyedYards(c.ctx.store, c.player->id)))
    return Reply::error("More yards than were destroyed.");
  record["score"] = scoreOf(record) + delta;
  keepEvent(c.ctx.store, c.player->id, kind->id, record);
  return Reply::json(Json{{"error", 0}, {"score", record["score"]}});
}

Reply getEventScore(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const EventKind* kind = kindOf(c.field("eventid"));
  if (!kind) return Reply::error("No such event.");
  return Reply::json(Json{{"error", 0}, {"score", scoreOf(storedEvent(c.ctx.store, c.player->id, kind->id))}});
}

Reply resetEvent(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const EventKind* kind = kindOf(c.field("eventid"));
  if (!kind) return Reply::error("No such event.");
  Json record = storedEvent(c.ctx.store, c.player->id, kind->id);
  record.erase("starttime");
  record.erase("endtime");
  record["score"] = 0;
  keepEvent(c.ctx.store, c.player->id, kind->id, record);
  return Reply::json(Json{{"error", 0}, {"eventid", kind->id}});
}

Reply loadBases(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const EventKind* kind = kindOf(c.field("eventid"));
  if (!kind || kind->id != kCrawlEvent) return Reply::error("The event has no yards.");
  Json reply{{"error", 0}};
  const Json bases = crawlBases(c.ctx.store, c.player->id);
  for (std::size_t i = 0; i < bases.size(); ++i) reply[std::to_string(i)] = bases[i];
  return Reply::json(reply);
}

Reply emailOptIn(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const EventKind* kind = kindOf(c.field("eventid"));
  if (!kind) return Reply::error("No such event.");
  Json record = storedEvent(c.ctx.store, c.player->id, kind->id);
  record["emailoptin"] = c.ctx.now();
  keepEvent(c.ctx.store, c.player->id, kind->id, record);
  return Reply::json(Json{{"error", 0}});
}

}  // namespace

Json storedEvents(Store& store, std::int64_t playerId) {
  const Json events = decodedOr(store.value(playerEventsKey(playerId)), Json());
  return events.is_object() ? events : Json();
}

void keepEvents(Store& store, std::int64_t playerId, const Json& events) {
  if (events.is_object()) store.putValue(playerEventsKey(playerId), qf::json::encode(events));
}

void addEventRoutes(Router& r) {
  r.api("qf/event/startevent", startEvent);
  r.api("qf/event/updatescore", updateScore);
  r.api("qf/event/geteventscore", getEventScore);
  r.api("qf/event/resetevent", resetEvent);
  r.api("qf/event/emailoptin", emailOptIn);
  r.api("qf/event/loadbases", loadBases);
}

void addEventControl(Router& r) {
  // id (or token), eventid, score: the player's summed score of the event; with starttime
  // (and endtime) also its dates. The reply holds the record as kept.
  r.control("eventscore", [](Call& c) {
    const Player p = existingPlayer(c);
    const EventKind* kind = kindOf(c.field("eventid"));
    if (!kind) throw std::invalid_argument("no such event");
    const double score = qf::value::textToNumber(c.field("score"));
    if (!std::isfinite(score) || score < 0) throw std::invalid_argument("score is not a number of 0 or more");
    Json record = storedEvent(c.ctx.store, p.id, kind->id);
    record["score"] = score;
    if (const auto start = seconds(c, "starttime"); start && c.has("starttime")) {
      record["starttime"] = *start;
      record["endtime"] = *start + kind->duration;
    }
    keepEvent(c.ctx.store, p.id, kind->id, record);
    return Reply::json(Json{{"error", 0}, {"record", record}});
  });
  // id (or token), destroyed: a JSON list of the yard crawl's base ids to mark destroyed.
  r.control("eventbases", [](Call& c) {
    const Player p = existingPlayer(c);
    const Json destroyed = decodedOr(c.field("destroyed"), Json());
    if (!destroyed.is_array()) throw std::invalid_argument("destroyed is not a list of base ids");
    Json record = storedEvent(c.ctx.store, p.id, kCrawlEvent);
    record["bases"] = crawlBases(c.ctx.store, p.id);
    for (Json& base : record["bases"])
      for (const Json& id : destroyed)
        if (base["id"] == id) base["destroyed"] = true;
    keepEvent(c.ctx.store, p.id, kCrawlEvent, record);
    return Reply::json(Json{{"error", 0}, {"bases", record["bases"]}});
  });
  // id (or token), eventid: the player's record of the event as kept ({} when none).
  r.control("eventrecord", [](Call& c) {
    const Player p = existingPlayer(c);
    const EventKind* kind = kindOf(c.field("eventid"));
    if (!kind) throw std::invalid_argument("no such event");
    return Reply::json(Json{{"error", 0}, {"record", storedEvent(c.ctx.store, p.id, kind->id)}});
  });
}

}  // namespace qf::dev
