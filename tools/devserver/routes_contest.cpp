// The looting contest's period record ("vodudaz") and Duvadod Edovavu's score ("event_score"),
// each kept per player and handed out with that player's loads. The period's countdown runs
// on the server's clock from the moment the record was set.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/value.hpp"
#include "routes.hpp"

namespace qf::dev {

namespace {

std::string periodKey(std::int64_t player) { return "vodudaz/" + std::to_string(player); }
std::string scoreKey(std::int64_t player) { return "duvadodscore/" + std::to_string(player); }

// A whole number of 0 or more from a record member or a field; absent reads 0.
std::int64_t count(const Json& v, const char* name) {
  const double n = v.is_null() ? 0 : v.is_number() ? v.get<double>() : qf::value::textToNumber(qf::value::toText(v));
  if (!std::isfinite(n) || n < 0 || n != std::floor(n) || n > 1e15) throw std::invalid_argument(std::string(name) + " is not a whole number of 0 or more");
  return static_cast<std::int64_t>(n);
}

Json member(const Json& record, const char* name) { return record.contains(name) ? record[name] : Json(); }

}  // namespace

void addContestFields(Context& ctx, Json& reply, std::int64_t self, bool ownHomeBuild) {
  if (self == 0) return;
  reply.erase("vodudaz");
  reply.erase("event_score");
  if (ownHomeBuild) {
    const Json period = decodedOr(ctx.store.value(periodKey(self)), Json());
    if (period.is_object())
      reply["vodudaz"] = Json{{"tier", period["tier"]},
                              {"wins", period["wins"]},
                              {"loot", period["loot"]},
                              {"countdown", std::max<std::int64_t>(0, period["end"].get<std::int64_t>() - ctx.now())}};
  }
  // The score is the player's own, whichever yard the load is of.
  const Json score = decodedOr(ctx.store.value(scoreKey(self)), Json());
  if (score.is_number()) reply["event_score"] = score;
}

void addContestControl(Router& r) {
  // id (or token), record: the contest's period {tier (0 to 2), wins, loot, countdown
  // (seconds left)}; record null takes it back. The reply holds the record as kept.
  r.control("vodudaz", [](Call& c) {
    const Player p = existingPlayer(c);
    const Json record = qf::json::decode(c.field("record"));
    if (record.is_null()) {
      c.ctx.store.putValue(periodKey(p.id), "null");
      return Reply::json(Json{{"error", 0}, {"record", nullptr}});
    }
    if (!record.is_object()) throw std::invalid_argument("record is not an object");
    const std::int64_t tier = count(member(record, "tier"), "tier");
    if (tier > 2) throw std::invalid_argument("tier is 0 to 2");
    const Json kept{{"tier", tier},
                    {"wins", count(member(record, "wins"), "wins")},
                    {"loot", count(member(record, "loot"), "loot")},
                    {"end", c.ctx.now() + count(member(record, "countdown"), "countdown")}};
    c.ctx.store.putValue(periodKey(p.id), qf::json::encode(kept));
    return Reply::json(Json{{"error", 0}, {"record", kept}});
  });
  // id (or token), value: the player's Duvadod Edovavu score; none takes it back.
  r.control("duvadodscore", [](Call& c) {
    const Player p = existingPlayer(c);
    if (!c.has("value") || c.field("value").empty()) {
      c.ctx.store.putValue(scoreKey(p.id), "null");
      return Reply::json(Json{{"error", 0}});
    }
    const std::int64_t score = count(Json(c.field("value")), "value");
    c.ctx.store.putValue(scoreKey(p.id), std::to_string(score));
    return Reply::json(Json{{"error", 0}, {"value", score}});
  });
}

}  // namespace qf::dev
