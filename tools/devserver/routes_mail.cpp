// The mailbox: the player's thread list, one thread's messages, a starter's new subject, a
// report, and the players one can write to. Threads are read by their participants only.
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "mail_threads.hpp"
#include "routes.hpp"
#include "world.hpp"
#include "world3.hpp"

namespace qf::dev {

namespace {

constexpr std::size_t kMostSubjectBytes = 200;
constexpr std::size_t kMostTargets = 500;
constexpr const char* kReportCounter = "mail/report/next";

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The thread the call names, when the caller takes part in it.
std::optional<Json> namedThread(Call& c) {
  const auto id = positiveNumber(c.field("threadid"));
  if (!id) return std::nullopt;
  Json thread = mailThread(c.ctx.store, *id);
  if (!mailParticipant(thread, c.player->id)) return std::nullopt;
  return thread;
}

Json viewerOf(const Json& thread, std::int64_t player) {
  const Json viewers = thread.value("viewers", Json::object());
  const Json v = viewers.value(std::to_string(player), Json::object());
  return v.is_object() ? v : Json::object();
}

// A thread as its list shows it to one participant.
Json listed(const Json& t, std::int64_t viewer) {
  const Json v = viewerOf(t, viewer);
  Json out{{"threadid", t["threadid"]},
           {"userid", t["userid"]},
           {"targetid", t["targetid"]},
           {"updatetime", t.value("updatetime", Json(0))},
           {"messagetype", t.value("messagetype", "")},
           {"unread", v.value("unread", Json(0))},
           {"reportid", v.value("reportid", Json(0))},
           {"messageid", t.value("messageid", Json(0))},
           {"truceid", 0},
           {"subject", t.value("subject", "")},
           {"messagecount", t.value("messages", Json::array()).size()}};
  for (const char* key : {"trucestate", "migratestate", "coords", "worldid", "baseid"})
    if (t.contains(key) && (std::string(key) != "baseid" || t.contains("migratestate"))) out[key] = t[key];
  return out;
}

Reply threads(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  Json out = Json::array();
  for (const Json& t : mailThreadsOf(c.ctx, c.player->id)) out.push_back(listed(t, c.player->id));
  return Reply::json(Json{{"error", 0}, {"threads", out}});
}

Reply thread(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  auto t = namedThread(c);
  if (!t) return Reply::error("No such thread");
  Json messages = Json::array();
  for (const Json& m : t->value("messages", Json::array())) {
    Json shown{{"messageid", m["messageid"]}, {"userid", m["userid"]}, {"targetid", m["targetid"]}};
    if (m.contains("message")) shown["message"] = m["message"];
    messages.push_back(shown);
  }
  // Read now: the thread no longer counts as unread for the caller.
  Json& viewer = (*t)["viewers"][std::to_string(c.player->id)];
  if (viewer.is_object() && viewer.value("unread", Json(0)) != 0) {
    viewer["unread"] = 0;
    putMailThread(c.ctx.store, *t);
  }
  return Reply::json(Json{{"error", 0}, {"thread", messages}});
}

Reply editThread(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  auto t = namedThread(c);
  if (!t || (*t)["userid"] != Json(c.player->id)) return Reply::error("No such thread");
  const std::string subject = c.field("subject");
  if (std::all_of(subject.begin(), subject.end(), blank) || subject.size() > kMostSubjectBytes)
    return Reply::error("Invalid subject");
  (*t)["subject"] = subject;
  (*t)["updatetime"] = c.ctx.now();
  putMailThread(c.ctx.store, *t);
  return Reply::json(Json{{"error", 0}, {"threadid", (*t)["threadid"]}});
}

Reply report(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  if (c.field("reason") != "block") return Reply::error("Invalid reason");
  auto t = namedThread(c);
  if (!t) return Reply::error("No such thread");
  Json& viewer = (*t)["viewers"][std::to_string(c.player->id)];
  if (!viewer.is_object()) viewer = Json{{"unread", 0}, {"reportid", 0}};
  if (viewer.value("reportid", Json(0)) == 0) {
    const Json last = decodedOr(c.ctx.store.value(kReportCounter), Json(0));
    const std::int64_t id = (last.is_number_integer() ? last.get<std::int64_t>() : 0) + 1;
    c.ctx.store.putValue(kReportCounter, std::to_string(id));
    viewer["reportid"] = id;
    putMailThread(c.ctx.store, *t);
  }
  return Reply::json(Json{{"error", 0}});
}

// Every other player, with the portrait this server gives for them, whether the caller counts
// them as a friend, and the world map they play on.
Reply targets(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  const std::set<std::int64_t> friends = hexFriendsOf(c.ctx, self);
  const std::string portraits = "http://" + c.req.get_header_value("Host") + "/social/";
  Json out = Json::object();
  for (const std::int64_t id : c.ctx.store.playerIds(kMostTargets)) {
    if (id == self) continue;
    const auto p = c.ctx.store.byId(id);
    if (!p) continue;
    out[std::to_string(id)] = Json{{"first_name", p->name},
                                   {"last_name", p->lastName},
                                   {"pic_square", p->pic.empty() ? portraits + std::to_string(id) + "/picture" : p->pic},
                                   {"friend", friends.count(id) ? 1 : 0},
                                   {"mapver", mapVersionOf(c.ctx, id)}};
  }
  return Reply::json(Json{{"error", 0}, {"targets", out}});
}

}  // namespace

void addMailRoutes(Router& r) {
  r.api("player/getmessagetargets", targets);
  r.api("player/getmessagethreads", threads);
  r.api("player/getmessagethread", thread);
  r.api("player/editthread", editThread);
  r.api("player/reportmessagethread", report);
}

void addMailControl(Router& r) {
  // name, last_name, subject, message, with the player by id or token: a new player who is the
  // player's friend on the map and has written to the player.
  r.control("mailfriend", [](Call& c) {
    const Player p = existingPlayer(c);
    const auto writer = createPlayer(c.ctx, c.field("name"), "", "");
    if (!writer) throw std::invalid_argument("no such writer");
    if (c.has("last_name")) c.ctx.store.setLastName(writer->player.id, c.field("last_name"));
    makeHexFriends(c.ctx, p.id, writer->player.id);
    const Posted posted = postMail(c.ctx, MailPost{0, 0, writer->player.id, p.id, "message", c.field("subject"),
                                                   c.field("message")});
    return Reply::json(Json{{"error", 0}, {"userid", writer->player.id}, {"threadid", posted.threadid}});
  });
  // id: the stored threads the player takes part in, with every participant's state.
  r.control("mailthreads", [](Call& c) {
    return Reply::json(Json{{"error", 0}, {"threads", mailThreadsOf(c.ctx, std::stoll(c.field("id")))}});
  });
}

}  // namespace qf::dev
