// The replayable events under the API root's "qf/event/": the start dates the client chose,
// the summed score of each event, resets, e-mail sign-ups and the yard crawl's list of event
// yards and the war's, one record per player and event ("event/<userid>/<eventid>"). The server knows each
// event's running time and fixed date and refuses starts and gains that do not fit them; the
// score is its own sum of the gains it took, and the crawl's never passes its destroyed yards. The "events" save member is the player's too: kept from saves of the main
// yard only, and handed back with the loads of the player's own yards.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "developed_yard.hpp"
#include "platform/core/value.hpp"
#include "routes.hpp"
#include "world.hpp"
#include "yard_records.hpp"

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

// The event yards: each yard event's own list for the player, made at the first ask, each
// {id, destroyed, level}. Their base ids lie above every player's own. The yard crawl has
// ten; the war four, and a fifth its "copybase" makes from the player's own main yard.
constexpr std::int64_t kCrawlEvent = 1, kCrawlYards = 10, kFirstEventBase = 900001;
constexpr std::int64_t kWarEvent = 5, kWarYards = 4, kFirstWarBase = 900101, kWarCopyBase = 900105;
// The war's waves: its score is destroyed yards × 1000 + waves won.
constexpr std::int64_t kWarWaves = 25, kScorePerYard = 1000;

struct YardList {
  std::int64_t event, count, firstId;
  std::int64_t level(std::int64_t i) const { return event == kWarEvent ? 5 + i : 1 + i / 2; }
};
constexpr YardList kYardLists[] = {{kCrawlEvent, kCrawlYards, kFirstEventBase}, {kWarEvent, kWarYards, kFirstWarBase}};

const YardList* yardListOf(std::int64_t event) {
  for (const YardList& l : kYardLists)
    if (l.event == event) return &l;
  return nullptr;
}

Json eventBases(Store& store, std::int64_t player, const YardList& list) {
  Json record = storedEvent(store, player, list.event);
  if (!record.contains("bases") || !record["bases"].is_array()) {
    record["bases"] = Json::array();
    for (std::int64_t i = 0; i < list.count; ++i)
      record["bases"].push_back(Json{{"id", list.firstId + i}, {"destroyed", false}, {"level", list.level(i)}});
    keepEvent(store, player, list.event, record);
  }
  return record["bases"];
}

Json crawlBases(Store& store, std::int64_t player) { return eventBases(store, player, kYardLists[0]); }

// The event's yards, the war's copy among them once it is made.
Json allEventBases(Store& store, std::int64_t player, const YardList& list) {
  Json bases = eventBases(store, player, list);
  const Json record = storedEvent(store, player, list.event);
  if (record.contains("copy") && record["copy"].is_object()) bases.push_back(record["copy"]);
  return bases;
}

std::int64_t destroyedOf(const Json& bases) {
  std::int64_t n = 0;
  for (const Json& base : bases) n += base.value("destroyed", false) ? 1 : 0;
  return n;
}

// The crawl's score is its destroyed yards: no gain may take it past them.
std::int64_t destroyedYards(Store& store, std::int64_t player) { return destroyedOf(crawlBases(store, player)); }

// The members of a yard record that make the yard itself (not its owner's account).
constexpr const char* kYardMembers[] = {"buildingdata", "aiattacks", "monsterbaiter", "monsters", "lockerdata",
                                        "academy",      "points",    "basevalue",     "resources", "champion",
                                        "researchdata", "tutorialstage"};
std::string copiedYardKey(std::int64_t player) { return "eventyard/" + std::to_string(player) + "/copy"; }

// The yard an event yard's "wmattack" load answers with: the same id and level give the
// same yard; the war's copy is the player's main yard as it stood when copied.
Json madeEventYard(Context& ctx, std::int64_t base, std::int64_t level) {
  DevelopedYard spec{static_cast<std::uint64_t>(base), static_cast<int>(std::clamp<std::int64_t>(level, 1, 10))};
  spec.champions = false;
  return developedYard(ctx.options.assetsDir, spec, ctx.now());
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
  double next = scoreOf(record) + delta;
  // The war's yards count only when destroyed here: a gain past them is cut, and the reply
  // tells the score kept.
  if (kind->id == kWarEvent) {
    const auto bases = allEventBases(c.ctx.store, c.player->id, *yardListOf(kWarEvent));
    next = std::max(scoreOf(record), std::min(next, static_cast<double>(destroyedOf(bases) * kScorePerYard + kWarWaves)));
  }
  record["score"] = next;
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
  const YardList* list = kind ? yardListOf(kind->id) : nullptr;
  if (!list) return Reply::error("The event has no yards.");
  Json reply{{"error", 0}};
  const Json bases = eventBases(c.ctx.store, c.player->id, *list);
  for (std::size_t i = 0; i < bases.size(); ++i) reply[std::to_string(i)] = bases[i];
  return Reply::json(reply);
}

// The war's fifth yard: a copy of the player's main yard, made at the first ask; every later
// ask answers the same yard.
Reply copyBase(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const EventKind* kind = kindOf(c.field("eventid"));
  if (!kind || kind->id != kWarEvent) return Reply::error("The event copies no yard.");
  Store& store = c.ctx.store;
  Json record = storedEvent(store, c.player->id, kWarEvent);
  if (!record.contains("copy") || !record["copy"].is_object()) {
    const Json home = readYard(store, YardRoot::Base, c.player->id, 0);
    Json copy = Json::object();
    if (home.is_object())
      for (const char* member : kYardMembers)
        if (home.contains(member)) copy[member] = home[member];
    if (!copy.contains("buildingdata") || !copy["buildingdata"].is_object() || copy["buildingdata"].empty())
      copy = madeEventYard(c.ctx, kWarCopyBase, kWarYards + 5);
    store.putValue(copiedYardKey(c.player->id), qf::json::encode(copy));
    record["copy"] = Json{{"id", kWarCopyBase}, {"destroyed", false}, {"level", 0}};
    keepEvent(store, c.player->id, kWarEvent, record);
  }
  return Reply::json(Json{{"error", 0}, {"baseid", record["copy"]["id"]}});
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
  r.api("qf/event/copybase", copyBase);
}

std::optional<Json> eventYard(Context& ctx, std::int64_t player, std::int64_t base) {
  for (const YardList& list : kYardLists) {
    for (const Json& entry : allEventBases(ctx.store, player, list)) {
      if (!entry.is_object() || entry.value("id", Json(0)) != base) continue;
      Json yard = base == kWarCopyBase ? decodedOr(ctx.store.value(copiedYardKey(player)), Json::object())
                                       : madeEventYard(ctx, base, entry.value("level", Json(1)).get<std::int64_t>());
      if (!yard.is_object()) yard = Json::object();
      yard["wmid"] = base;
      yard["attacks"] = Json::array();
      return yard;
    }
  }
  return std::nullopt;
}

void markEventYardDestroyed(Context& ctx, std::int64_t player, std::int64_t base) {
  for (const YardList& list : kYardLists) {
    Json record = storedEvent(ctx.store, player, list.event);
    record["bases"] = eventBases(ctx.store, player, list);
    bool marked = false;
    for (Json& entry : record["bases"])
      if (entry.value("id", Json(0)) == base) entry["destroyed"] = marked = true;
    if (record.contains("copy") && record["copy"].is_object() && record["copy"].value("id", Json(0)) == base)
      record["copy"]["destroyed"] = marked = true;
    if (marked) keepEvent(ctx.store, player, list.event, record);
  }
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
  // id (or token), destroyed: a JSON list of base ids to mark destroyed; eventid (the yard
  // crawl's when absent) names the event whose yards they are.
  r.control("eventbases", [](Call& c) {
    const Player p = existingPlayer(c);
    const Json destroyed = decodedOr(c.field("destroyed"), Json());
    if (!destroyed.is_array()) throw std::invalid_argument("destroyed is not a list of base ids");
    const YardList* list = yardListOf(c.has("eventid") ? qf::value::textToInt64(c.field("eventid")) : kCrawlEvent);
    if (!list) throw std::invalid_argument("the event has no yards");
    for (const Json& id : destroyed)
      if (id.is_number_integer()) markEventYardDestroyed(c.ctx, p.id, id.get<std::int64_t>());
    return Reply::json(Json{{"error", 0}, {"bases", allEventBases(c.ctx.store, p.id, *list)}});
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
