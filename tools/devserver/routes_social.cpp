// Mail between players ("player/sendmessage" of the plain kinds), alliances (membership set by
// the test control, invitations, the records the hex map shows) and the players' portraits as a
// social network's picture service would give them.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <optional>
#include <set>
#include <string>

#include "alliances.hpp"
#include "mail_threads.hpp"
#include "placeholder_png.hpp"
#include "routes.hpp"
#include "world.hpp"
#include "world3.hpp"

namespace qf::dev {

namespace {

// This limit and the next are compared with std::string::size, so they count bytes: a letter
// outside ASCII in UTF-8 uses up more than one.
constexpr std::size_t kMostSubjectBytes = 200;
constexpr std::size_t kMostBodyBytes = 2000;
constexpr std::size_t kMostKeptMails = 200;
constexpr int kPortraitSize = 50;
constexpr std::int64_t kPortraitFaces = 8;  // the art generator's player portraits

// One stored value per recipient holds the whole box, so player 42's mails are under "mail/42".
std::string mailKey(std::int64_t to) { return "mail/" + std::to_string(to); }
std::string invitesKey(std::int64_t alliance) { return "alliance/invites/" + std::to_string(alliance); }

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The checks run in order and the first that fails answers, with error_code telling the client
// which. A player without an alliance who names itself gets 3, not 1.
Reply inviteToAlliance(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const auto invitee = positiveNumber(c.field("user_id"));
  if (!invitee || !c.ctx.store.byId(*invitee)) return Reply::json(Json{{"error", "No such player"}, {"error_code", 2}});
  const std::int64_t self = c.player->id;
  if (*invitee == self) return Reply::json(Json{{"error", "You cannot invite yourself"}, {"error_code", 3}});
  const auto alliance = allianceOf(c.ctx, self);
  if (!alliance) return Reply::json(Json{{"error", "You are not in an alliance"}, {"error_code", 1}});
  // The inviter's alliance is known to be set here, so equality means a shared alliance. This must
  // come before the next check, which would catch fellow members too and give them code 5.
  if (allianceOf(c.ctx, *invitee) == alliance)
    return Reply::json(Json{{"error", "Already a member"}, {"error_code", 4}});
  if (allianceOf(c.ctx, *invitee))
    return Reply::json(Json{{"error", "That player is in another alliance"}, {"error_code", 5}});
  Json invites = decodedOr(c.ctx.store.value(invitesKey(*alliance)), Json::array());
  if (!invites.is_array()) invites = Json::array();
  // An invitation without a user_id compares as 0, which no invitee can be, since positiveNumber
  // refuses zero.
  const bool asked = std::any_of(invites.begin(), invites.end(), [&](const Json& i) {
    return i.is_object() && i.value("user_id", Json(0)) == Json(*invitee);
  });
  // Asking twice still answers success, but the first invitation keeps its sender and time.
  if (!asked) invites.push_back(Json{{"user_id", *invitee}, {"by", self}, {"at", c.ctx.now()}});
  c.ctx.store.putValue(invitesKey(*alliance), qf::json::encode(invites));
  return Reply::json(Json{{"response", "success"}});
}

// One of the generated faces, the same for a player every time; a placeholder while the
// pictures are not drawn.
Reply portrait(Call& c) {
  const auto id = positiveNumber(c.req.matches[1]);
  if (!id || !c.ctx.store.byId(*id)) return Reply::error("No such picture", 404);
  Reply r;
  r.type = "image/png";
  // Ids wrap round the faces, counted from 1: player 8 gets portrait8, player 9 gives (9 - 1) % 8
  // + 1 = 1 and so portrait1 again.
  const std::string face = "social/portrait" + std::to_string((*id - 1) % kPortraitFaces + 1) + ".png";
  std::ifstream in(c.ctx.options.contentDir + "/" + face, std::ios::binary);
  if (in) {
    std::ostringstream ss;
    ss << in.rdbuf();
    r.body = ss.str();
  }
  // An empty body covers both a file that did not open and one with nothing in it.
  if (r.body.empty()) r.body = placeholderPng("social/" + std::to_string(*id), kPortraitSize, kPortraitSize);
  return r;
}

}  // namespace

// Strict parse of an id from a request: digits only, so signs, spaces and trailing text give no
// value, and neither does zero. "007" gives 7.
std::optional<std::int64_t> positiveNumber(const std::string& v) {
  if (v.empty() || v.size() > 18 || !std::all_of(v.begin(), v.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return std::nullopt;
  // At most 18 digits reach this point, which always fit in 64 bits, so stoll cannot throw.
  const std::int64_t n = std::stoll(v);
  return n > 0 ? std::optional<std::int64_t>(n) : std::nullopt;
}

// The cells point into records rather than copying them, so the array must not grow or shrink
// while they are in use. Entries that are not objects are passed over.
Json addHexAlliances(Context& ctx, Json& records) {
  std::vector<Json*> cells;
  for (Json& record : records)
    if (record.is_object()) cells.push_back(&record);
  return tagAlliances(ctx, cells);
}

// Every check comes before keepMail and postMail, so a refused message stores nothing.
Reply sendMail(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::string type = c.field("type");
  static const std::set<std::string> kTypes{"message",        "trucerequest",  "truceaccept", "trucereject",
                                            "migraterequest", "migraterevoke", "subject"};
  if (!kTypes.count(type)) return Reply::error("Unsupported message type");
  // The answers and revocations have their own handlers; what comes here starts a thread, or
  // is a plain reply in one.
  if (type == "truceaccept" || type == "trucereject" || type == "migraterevoke")
    return Reply::error("Unsupported message type");
  const std::int64_t self = c.player->id;
  const auto target = positiveNumber(c.field("targetid"));
  if (!target || !c.ctx.store.byId(*target)) return Reply::error("No such player");
  if (c.has("targetbaseid") && c.field("targetbaseid") != "0") return Reply::error("Invalid target yard");
  const std::string thread = c.field("threadid");
  const auto threadid = positiveNumber(thread);
  // positiveNumber gives no value both for "0", which asks for a new thread, and for malformed
  // text, so the raw field is compared to tell them apart.
  if (thread != "0" && !threadid) return Reply::error("No such thread");
  std::int64_t to = *target;
  if (threadid) {
    // Only a participant writes into a thread, and only to its other participant.
    const Json stored = mailThread(c.ctx.store, *threadid);
    // Requests and signs can therefore only open a thread, never continue one.
    if (type != "message" || !mailParticipant(stored, self) || !mailParticipant(stored, *target))
      return Reply::error("No such thread");
    // The recipient is read from the stored thread, not from targetid: a sender who gives its own
    // id passes the participant check, yet the message still goes to the other side.
    to = stored["userid"] == Json(self) ? stored["targetid"].get<std::int64_t>() : stored["userid"].get<std::int64_t>();
  } else if (*target == self) {
    return Reply::error("You cannot write to yourself");
  }
  const std::string subject = c.field("subject"), body = c.field("message");
  // all_of is true for an empty string, so a missing subject is refused along with a blank one.
  if (std::all_of(subject.begin(), subject.end(), blank) || subject.size() > kMostSubjectBytes)
    return Reply::error("Invalid subject");
  // A sign is its subject alone.
  const bool sign = type == "subject";
  // The body needs two non-blank bytes: "a b" passes, " a " does not.
  if (!sign && (std::count_if(body.begin(), body.end(), [](char ch) { return !blank(ch); }) < 2 ||
                body.size() > kMostBodyBytes))
    return Reply::error("Invalid message");
  Json mail{{"from", self}, {"type", type}, {"subject", subject}, {"message", body}, {"sent", c.ctx.now()}};
  MailPost post{threadid.value_or(0), 0, self, to, type, subject, sign ? std::nullopt : std::optional(body)};
  if (type == "migraterequest") {
    // Only the sender's own main yard can be offered as the place to move beside.
    if (positiveNumber(c.field("baseid")) != self) return Reply::error("Invalid yard");
    mail["baseid"] = self;
    post.state["baseid"] = self;
  }
  if (type == "trucerequest") post.state["trucestate"] = "requested";
  // Only a message that opens a thread goes into the recipient's box; a reply goes to postMail
  // alone.
  if (!threadid) keepMail(c.ctx, to, mail);
  const Posted posted = postMail(c.ctx, post);
  return Reply::json(Json{{"error", 0}, {"threadid", posted.threadid}, {"messageid", posted.messageid}});
}

// Reads the whole box, appends and writes it back. Past kMostKeptMails the oldest go first, from
// the front, so the 201st mail pushes out the first.
void keepMail(Context& ctx, std::int64_t to, const Json& mail) {
  Json box = decodedOr(ctx.store.value(mailKey(to)), Json::array());
  if (!box.is_array()) box = Json::array();
  box.push_back(mail);
  while (box.size() > kMostKeptMails) box.erase(box.begin());
  ctx.store.putValue(mailKey(to), qf::json::encode(box));
}

void addSocialRoutes(Router& r) {
  r.root("alliance/inviteuserclient", inviteToAlliance);
  // The pattern's 18 digits match the limit in positiveNumber, so of the ids let through only zero
  // fails to parse there.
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
