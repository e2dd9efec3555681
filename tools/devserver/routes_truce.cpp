// Truce requests and their answers.
#include <algorithm>
#include <optional>
#include <string>

#include "mail_threads.hpp"
#include "routes.hpp"
#include "truces.hpp"
#include "world.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

constexpr std::size_t kMostMessageBytes = 2000;

std::string truceKey(std::int64_t a, std::int64_t b) {
  return "truce/" + std::to_string(std::min(a, b)) + "/" + std::to_string(std::max(a, b));
}

Json truceRecord(Context& ctx, std::int64_t a, std::int64_t b) {
  Json r = decodedOr(ctx.store.value(truceKey(a, b)), Json());
  return r.is_object() ? r : Json();
}

std::int64_t integerAt(const Json& r, const char* key) {
  return r.is_object() && r.contains(key) && r[key].is_number_integer() ? r[key].get<std::int64_t>() : 0;
}

// A positive whole number sent as text, or none.
std::optional<std::int64_t> positiveField(const Call& c, const std::string& name) {
  const std::string v = c.field(name);
  if (v.empty() || v.size() > 18 || !std::all_of(v.begin(), v.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return std::nullopt;
  const std::int64_t n = std::stoll(v);
  return n > 0 ? std::optional<std::int64_t>(n) : std::nullopt;
}

// The player a yard id belongs to: a main yard's id is its owner's id (an account or a
// neighbour with a stored yard), else an outpost's owner.
std::optional<std::int64_t> yardOwner(Context& ctx, std::int64_t baseid) {
  if (ctx.store.byId(baseid) || ctx.store.value(yardKey(YardRoot::Base, baseid, 0))) return baseid;
  return outpostOwner(ctx, baseid);
}

// Why a truce cannot be asked of that owner now, or nothing.
std::optional<std::string> truceRefused(Context& ctx, std::int64_t self, std::int64_t owner) {
  if (owner == self) return "You cannot ask yourself for a truce";
  const Json held = truceRecord(ctx, self, owner);
  if (held.is_object() && held.value("state", "") == "requested") return "A truce request is already waiting";
  if (truceEnd(ctx, self, owner) > ctx.now()) return "A truce already holds";
  return std::nullopt;
}

Reply requestTruce(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const auto baseid = positiveField(c, "baseid");
  if (!baseid) return Reply::error("Invalid yard");
  // The length is the server's own; a client cannot choose another.
  if (c.field("duration") != std::to_string(kTruceSeconds)) return Reply::error("Invalid truce duration");
  const std::string message = c.field("message");
  if (message.size() > kMostMessageBytes) return Reply::error("Message too long");
  const auto owner = yardOwner(c.ctx, *baseid);
  if (!owner) return Reply::error("No such player");
  const std::int64_t self = c.player->id;
  if (const auto why = truceRefused(c.ctx, self, *owner)) return Reply::error(*why);
  const std::int64_t now = c.ctx.now();
  const Json record{{"from", self},         {"to", *owner},         {"baseid", *baseid},
                    {"duration", kTruceSeconds}, {"message", message}, {"state", "requested"},
                    {"asked", now}};
  c.ctx.store.putValue(truceKey(self, *owner), qf::json::encode(record));
  return Reply::json(Json{{"error", 0}});
}

// A truce request written as a mail to the owner: kept as mail, and it enters the truce store
// as "requested" once the mail is taken.
Reply requestTruceByMail(Call& c) {
  const auto owner = positiveField(c, "targetid");
  if (!owner || !c.ctx.store.byId(*owner)) return Reply::error("No such player");
  const std::int64_t self = c.player->id;
  if (const auto why = truceRefused(c.ctx, self, *owner)) return Reply::error(*why);
  Reply mailed = sendMail(c);
  const Json answer = decodedOr(mailed.body, Json());
  if (!answer.is_object() || answer.value("error", Json(1)) != 0) return mailed;
  const Json record{{"from", self},         {"to", *owner},         {"baseid", *owner},
                    {"duration", kTruceSeconds}, {"message", c.field("message")}, {"state", "requested"},
                    {"asked", c.ctx.now()}};
  c.ctx.store.putValue(truceKey(self, *owner), qf::json::encode(record));
  return mailed;
}

// Truce answers, "truceaccept" and "trucereject", sent by the asked player with `targetid` the
// player who asked; a truce request also enters the truce store; the other kinds are mail.
Reply sendMessage(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::string type = c.field("type");
  // A second-map invitation names one of the caller's outposts; the hex map's, its main yard.
  if (type == "migraterevoke" ||
      (type == "migraterequest" && c.field("baseid") != std::to_string(mainYardMapId(c.player->id))))
    return migrationMessage(c);
  if (type == "trucerequest") return requestTruceByMail(c);
  if (type != "truceaccept" && type != "trucereject") return sendMail(c);
  const auto asker = positiveField(c, "targetid");
  if (!asker) return Reply::error("Invalid target");
  const std::int64_t self = c.player->id;
  Json record = truceRecord(c.ctx, self, *asker);
  if (!record.is_object() || record.value("state", "") != "requested" || integerAt(record, "to") != self ||
      integerAt(record, "from") != *asker)
    return Reply::error("No truce request to answer");
  const std::int64_t now = c.ctx.now();
  if (type == "truceaccept") {
    record["state"] = "accepted";
    record["expires"] = now + integerAt(record, "duration");
  } else {
    record["state"] = "rejected";
  }
  record["answered"] = now;
  c.ctx.store.putValue(truceKey(self, *asker), qf::json::encode(record));
  // The answer shows on the request's thread when the call names one between the two.
  const auto threadid = positiveField(c, "threadid");
  const Json thread = threadid ? mailThread(c.ctx.store, *threadid) : Json();
  if (!mailParticipant(thread, self) || !mailParticipant(thread, *asker))
    return Reply::json(Json{{"error", 0}, {"threadid", 0}});
  const std::string message = c.field("message");
  if (!message.empty() && message.size() <= kMostMessageBytes)
    postMail(c.ctx, MailPost{*threadid, 0, self, *asker, type, thread.value("subject", ""), message});
  setMailThreadState(c.ctx, *threadid, "trucestate", record["state"].get<std::string>());
  return Reply::json(Json{{"error", 0}, {"threadid", *threadid}});
}

}  // namespace

std::string truceState(Context& ctx, std::int64_t a, std::int64_t b) {
  if (a == b) return "";
  const Json r = truceRecord(ctx, a, b);
  const std::string state = r.is_object() ? r.value("state", "") : "";
  if (state == "accepted") return truceEnd(ctx, a, b) > 0 ? state : "";
  return state == "requested" || state == "rejected" ? state : "";
}

std::int64_t truceEnd(Context& ctx, std::int64_t a, std::int64_t b) {
  if (a == b) return 0;
  const Json r = truceRecord(ctx, a, b);
  if (!r.is_object() || r.value("state", "") != "accepted") return 0;
  const std::int64_t end = integerAt(r, "expires");
  return end > ctx.now() ? end : 0;
}

void addTruceTimes(Context& ctx, std::int64_t caller, Json& data) {
  if (!data.is_object()) return;
  for (auto& [column, rows] : data.items()) {
    if (!rows.is_object()) continue;
    for (auto& [row, cell] : rows.items()) {
      const std::int64_t owner = integerAt(cell, "uid");
      if (owner == 0 || owner == caller) continue;
      if (const std::int64_t end = truceEnd(ctx, caller, owner)) cell["t"] = end;
    }
  }
}

void addTruceRoutes(Router& r) {
  r.api("player/requesttruce", requestTruce);
  r.api("player/sendmessage", sendMessage);
}

}  // namespace qf::dev
