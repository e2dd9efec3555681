// Mail between players ("player/sendmessage" of the plain kinds), alliances (membership set by
// the test control, invitations, the records the hex map shows) and the players' portraits as a
// social network's picture service would give them.
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "alliances.hpp"
#include "placeholder_png.hpp"
#include "routes.hpp"
#include "world.hpp"
#include "world3.hpp"

namespace qf::dev {

namespace {

constexpr std::size_t kMostSubjectBytes = 200;
constexpr std::size_t kMostBodyBytes = 2000;
constexpr std::size_t kMostKeptMails = 200;
constexpr int kPortraitSize = 50;

std::string mailKey(std::int64_t to) { return "mail/" + std::to_string(to); }
std::string invitesKey(std::int64_t alliance) { return "alliance/invites/" + std::to_string(alliance); }

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

Reply inviteToAlliance(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const auto invitee = positiveNumber(c.field("user_id"));
  if (!invitee || !c.ctx.store.byId(*invitee)) return Reply::json(Json{{"error", "No such player"}, {"error_code", 2}});
  const std::int64_t self = c.player->id;
  if (*invitee == self) return Reply::json(Json{{"error", "You cannot invite yourself"}, {"error_code", 3}});
  const auto alliance = allianceOf(c.ctx, self);
  if (!alliance) return Reply::json(Json{{"error", "You are not in an alliance"}, {"error_code", 1}});
  if (allianceOf(c.ctx, *invitee) == alliance)
    return Reply::json(Json{{"error", "Already a member"}, {"error_code", 4}});
  if (allianceOf(c.ctx, *invitee))
    return Reply::json(Json{{"error", "That player is in another alliance"}, {"error_code", 5}});
  Json invites = decodedOr(c.ctx.store.value(invitesKey(*alliance)), Json::array());
  if (!invites.is_array()) invites = Json::array();
  const bool asked = std::any_of(invites.begin(), invites.end(), [&](const Json& i) {
    return i.is_object() && i.value("user_id", Json(0)) == Json(*invitee);
  });
  if (!asked) invites.push_back(Json{{"user_id", *invitee}, {"by", self}, {"at", c.ctx.now()}});
  c.ctx.store.putValue(invitesKey(*alliance), qf::json::encode(invites));
  return Reply::json(Json{{"response", "success"}});
}

Reply portrait(Call& c) {
  const auto id = positiveNumber(c.req.matches[1]);
  if (!id || !c.ctx.store.byId(*id)) return Reply::error("No such picture", 404);
  Reply r;
  r.type = "image/png";
  r.body = placeholderPng("social/" + std::to_string(*id), kPortraitSize, kPortraitSize);
  return r;
}

// Whom the player can write to: the friends, and whoever wrote to the player. Each target
// carries its name, picture, whether it is a friend and the world map it plays on.
Reply messageTargets(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  const std::set<std::int64_t> friends = hexFriendsOf(c.ctx, self);
  std::set<std::int64_t> ids(friends.begin(), friends.end());
  const Json box = decodedOr(c.ctx.store.value(mailKey(self)), Json::array());
  if (box.is_array())
    for (const Json& mail : box)
      if (mail.is_object() && mail.contains("from") && mail["from"].is_number_integer())
        ids.insert(mail["from"].get<std::int64_t>());
  Json targets = Json::object();
  for (const std::int64_t id : ids) {
    if (id == self) continue;
    const auto p = c.ctx.store.byId(id);
    if (!p) continue;
    targets[std::to_string(id)] = Json{{"first_name", p->name},
                                       {"last_name", p->lastName},
                                       {"pic_square", p->pic},
                                       {"friend", friends.count(id) ? 1 : 0},
                                       {"mapver", mapVersionOf(c.ctx, id)}};
  }
  return Reply::json(Json{{"error", 0}, {"targets", targets}});
}

}  // namespace

std::optional<std::int64_t> positiveNumber(const std::string& v) {
  if (v.empty() || v.size() > 18 || !std::all_of(v.begin(), v.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return std::nullopt;
  const std::int64_t n = std::stoll(v);
  return n > 0 ? std::optional<std::int64_t>(n) : std::nullopt;
}

Json addHexAlliances(Context& ctx, Json& records) {
  std::vector<Json*> cells;
  for (Json& record : records)
    if (record.is_object()) cells.push_back(&record);
  return tagAlliances(ctx, cells);
}

Reply sendMail(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::string type = c.field("type");
  if (type != "message" && type != "trucerequest" && type != "migraterequest")
    return Reply::error("Unsupported message type");
  if (c.field("threadid") != "0") return Reply::error("No such thread");
  const auto target = positiveNumber(c.field("targetid"));
  if (!target || !c.ctx.store.byId(*target)) return Reply::error("No such player");
  const std::int64_t self = c.player->id;
  if (*target == self) return Reply::error("You cannot write to yourself");
  const std::string subject = c.field("subject"), body = c.field("message");
  if (std::all_of(subject.begin(), subject.end(), blank) || subject.size() > kMostSubjectBytes)
    return Reply::error("Invalid subject");
  if (std::count_if(body.begin(), body.end(), [](char ch) { return !blank(ch); }) < 2 || body.size() > kMostBodyBytes)
    return Reply::error("Invalid message");
  Json mail{{"from", self}, {"type", type}, {"subject", subject}, {"message", body}, {"sent", c.ctx.now()}};
  if (type == "migraterequest") {
    // Only the sender's own main yard can be offered as the place to move beside.
    if (positiveNumber(c.field("baseid")) != self) return Reply::error("Invalid yard");
    mail["baseid"] = self;
  }
  keepMail(c.ctx, *target, mail);
  return Reply::json(Json{{"error", 0}, {"threadid", 0}});
}

void keepMail(Context& ctx, std::int64_t to, const Json& mail) {
  Json box = decodedOr(ctx.store.value(mailKey(to)), Json::array());
  if (!box.is_array()) box = Json::array();
  box.push_back(mail);
  while (box.size() > kMostKeptMails) box.erase(box.begin());
  ctx.store.putValue(mailKey(to), qf::json::encode(box));
}

void addSocialRoutes(Router& r) {
  r.root("alliance/inviteuserclient", inviteToAlliance);
  r.api("player/getmessagetargets", messageTargets);
  r.get(R"(/social/([0-9]{1,18})/picture)", portrait);
}

void addSocialControl(Router& r) {
  // alliance: see allianceControl. mails of id: the mails the player received, oldest first.
  r.control("alliance", allianceControl);
  r.control("mails", [](Call& c) {
    const std::int64_t player = std::stoll(c.field("id"));
    return Reply::json(Json{{"error", 0}, {"mails", decodedOr(c.ctx.store.value(mailKey(player)), Json::array())}});
  });
}

}  // namespace qf::dev
