// What players change on the second-generation world besides their yards: their bookmarks
// ("player/savebookmarks", handed back by the login), monster transfers between their own
// yards ("transferassets"), and moves of the main yard: to a friend who invited it
// ("migratetofriend", "rejectmigratetofriend"), the move onto an own outpost and the flight of
// a destroyed one ("migrate"), and the invitations themselves ("player/sendmessage").
// Every count and price is the server's own: a request that differs is refused.
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/core/random.hpp"
#include "hex_attack_cost.hpp"
#include "routes.hpp"
#include "world.hpp"
#include "mail_threads.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

constexpr std::int64_t kMoveRadud = 1200;
constexpr std::int64_t kMoveResources = 10000000;
constexpr std::int64_t kOutpostMoveRadud = 1500;
constexpr std::int64_t kOutpostMoveResources = 30000000;
constexpr std::int64_t kMoveCooldown = 24 * 3600;  // seconds between two moves of a main yard
constexpr std::size_t kMostBookmarks = 8;
constexpr std::size_t kLongestBookmarkName = 20;

std::string bookmarksKey(std::int64_t player) { return "world/bookmarks/" + std::to_string(player); }
std::string inviteKey(const std::string& thread) { return "world/invite/" + thread; }
std::string movedKey(std::int64_t player) { return "world/cantmovetill/" + std::to_string(player); }
std::string pendingKey(std::int64_t mapId) { return "world/invitepending/" + std::to_string(mapId); }
constexpr const char* kThreadCounter = "world/invite/next";
constexpr std::int64_t kSecondMapWorld = 1;  // the one second-generation world this server keeps

Json decodedField(const Call& c, const std::string& name) {
  try {
    return qf::json::decode(c.field(name));
  } catch (const qf::json::DecodeError&) {
    return Json();
  }
}

// A whole number of a JSON value, or none.
std::optional<std::int64_t> wholeValue(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

// A form field that is exactly a whole number, or none.
std::optional<std::int64_t> wholeField(const Call& c, const std::string& name) {
  const std::string v = c.field(name);
  try {
    std::size_t used = 0;
    const std::int64_t n = std::stoll(v, &used);
    if (used == v.size()) return n;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::size_t characters(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
  return n;
}

// --- bookmarks ---

// The record must be what the client keeps: "mbms" 0 to 8, and for indexes below 8 a
// location on the map ("mbm" i) and a name of at most 20 characters ("mbmn" i).
std::optional<std::string> bookmarkProblem(const Json& record) {
  if (!record.is_object()) return "The bookmarks are not a record.";
  for (const auto& [key, value] : record.items()) {
    if (key == "mbms") {
      const auto n = wholeValue(value);
      if (!n || *n < 0 || *n > static_cast<std::int64_t>(kMostBookmarks)) return "Too many bookmarks.";
      continue;
    }
    const bool name = key.rfind("mbmn", 0) == 0;
    const std::string digits = key.substr(name ? 4 : 3);
    if (key.rfind("mbm", 0) != 0 || digits.size() != 1 || digits[0] < '0' ||
        digits[0] >= static_cast<char>('0' + kMostBookmarks))
      return "Unknown bookmark key " + key + ".";
    if (name) {
      if (!value.is_string() || characters(value.get<std::string>()) > kLongestBookmarkName)
        return "A bookmark name is too long.";
      continue;
    }
    const auto packed = wholeValue(value);
    if (!packed || *packed < 0 || *packed / 10000 >= kWorldWidth || *packed % 10000 >= kWorldHeight)
      return "A bookmark lies off the map.";
  }
  return std::nullopt;
}

Reply saveBookmarks(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const Json record = decodedField(c, "bookmarks");
  // The hex map's record carries its tag; the second-generation one never does.
  const bool hexForm = record.is_object() && record.contains("v");
  const auto problem = hexForm ? hexBookmarkProblem(c.field("bookmarks"), record) : bookmarkProblem(record);
  if (problem) return Reply::error(*problem);
  c.ctx.store.putValue(bookmarksKey(c.player->id), qf::json::encode(record));
  return Reply::json(Json{{"error", 0}});
}

// --- the monster transfer ---

// The housing size of a kind at the player's academy level (1 without a record), from the
// creature table; none for a kind the table lacks.
class HousingSizes {
 public:
  HousingSizes(const std::string& assetsDir, const Json& academy) : academy_(academy) {
    std::ifstream in(std::filesystem::path(assetsDir) / "creatures" / "creatures.json", std::ios::binary);
    if (!in) return;
    try {
      table_ = qf::json::decode(std::string(std::istreambuf_iterator<char>(in), {}));
    } catch (const qf::json::DecodeError&) {
    }
  }
  std::optional<std::int64_t> of(const std::string& kind) const {
    const std::string id = kind == "C100" ? "C12" : kind;
    if (!table_.is_object() || !table_.contains(id)) return std::nullopt;
    const Json& sizes = table_[id].value("props", Json::object()).value("cStorage", Json::array());
    if (!sizes.is_array() || sizes.empty()) return std::nullopt;
    std::int64_t level = 1;
    if (academy_.is_object() && academy_.contains(id) && academy_[id].is_object())
      level = wholeValue(academy_[id].value("level", Json(1))).value_or(1);
    level = std::clamp<std::int64_t>(level, 1, static_cast<std::int64_t>(sizes.size()));
    return wholeValue(sizes[static_cast<std::size_t>(level - 1)]);
  }

 private:
  Json table_;
  Json academy_;
};

using Counts = std::map<std::string, std::int64_t>;

Counts storedCounts(const Json& yard) {
  Counts out;
  const Json m = yard.value("monsters", Json::object());
  const Json housed = m.is_object() ? m.value("housed", Json::object()) : Json::object();
  if (!housed.is_object()) return out;
  for (const auto& [id, n] : housed.items())
    if (const auto v = wholeValue(n); v && *v > 0) out[id] = *v;
  return out;
}

std::optional<Counts> sentCounts(const Json& record) {
  if (!record.is_object() || !record.contains("housed") || !record["housed"].is_object()) return std::nullopt;
  Counts out;
  for (const auto& [id, n] : record["housed"].items()) {
    const auto v = wholeValue(n);
    if (!v || *v < 0) return std::nullopt;
    if (*v > 0) out[id] = *v;
  }
  return out;
}

std::int64_t get(const Counts& c, const std::string& id) {
  const auto it = c.find(id);
  return it == c.end() ? 0 : it->second;
}

// Why the move from the stored counts to the sent ones is not one the server allows, or none.
std::optional<std::string> transferProblem(const Counts& fromOld, const Counts& toOld, const Counts& fromNew,
                                           const Counts& toNew, const HousingSizes& sizes, std::int64_t space) {
  std::set<std::string> kinds;
  for (const Counts* c : {&fromOld, &toOld, &fromNew, &toNew})
    for (const auto& [id, n] : *c) kinds.insert(id);
  bool moved = false;
  std::int64_t used = 0;
  for (const std::string& id : kinds) {
    const std::int64_t taken = get(fromOld, id) - get(fromNew, id);
    if (taken < 0) return "The source yard cannot gain monsters.";
    if (get(toNew, id) - get(toOld, id) != taken) return "The yards do not hold what was moved.";
    if (taken > 0) {
      moved = true;
      if (!sizes.of(id)) return "Unknown monster " + id + ".";
    }
    if (get(toNew, id) > 0) used += get(toNew, id) * sizes.of(id).value_or(0);
  }
  if (moved && used > space) return "The target yard has no room for these monsters.";
  return std::nullopt;
}

Reply transferAssets(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t me = c.player->id;
  const auto fromId = wholeField(c, "frombaseid"), toId = wholeField(c, "tobaseid");
  if (!fromId || !toId || *fromId == *toId) return Reply::error("Invalid yards.");
  const auto from = ownYardBase(c.ctx, me, *fromId), to = ownYardBase(c.ctx, me, *toId);
  if (!from || !to) return Reply::error("Monsters can only move between your own yards.");
  const Json monsters = decodedField(c, "monsters");
  if (!monsters.is_array() || monsters.size() != 2) return Reply::error("Invalid monsters.");
  const auto fromNew = sentCounts(monsters[0]), toNew = sentCounts(monsters[1]);
  if (!fromNew || !toNew) return Reply::error("Invalid monsters.");

  Store& store = c.ctx.store;
  Json fromYard = readYard(store, YardRoot::Base, me, *from), toYard = readYard(store, YardRoot::Base, me, *to);
  const Json home = *from == 0 ? fromYard : readYard(store, YardRoot::Base, me, 0);
  const HousingSizes sizes(c.ctx.options.assetsDir, home.value("academy", Json::object()));
  const Json toRecord = toYard.value("monsters", Json::object());
  const std::int64_t space = toRecord.is_object() ? wholeValue(toRecord.value("space", Json(0))).value_or(0) : 0;
  if (const auto problem = transferProblem(storedCounts(fromYard), storedCounts(toYard), *fromNew, *toNew, sizes, space))
    return Reply::error(*problem);

  // Only the counts change: the rest of each housing record stays the server's own.
  auto store_counts = [&](Json& yard, const Counts& counts, std::int64_t base) {
    Json m = yard.value("monsters", Json::object());
    if (!m.is_object()) m = Json::object();
    Json housed = Json::object();
    for (const auto& [id, n] : counts) housed[id] = n;
    m["housed"] = housed;
    yard["monsters"] = m;
    writeYard(store, YardRoot::Base, me, base, yard);
  };
  store_counts(fromYard, *fromNew, *from);
  store_counts(toYard, *toNew, *to);
  return Reply::json(Json{{"error", 0}});
}

// --- moves of the main yard ---

std::int64_t cantMoveTill(Store& store, std::int64_t player) {
  const auto v = store.value(movedKey(player));
  return v ? std::stoll(*v) : 0;
}

// Records the move and answers with the new home.
Reply moved(Call& c, const MapHome& home) {
  const std::int64_t now = c.ctx.now();
  c.ctx.store.putValue(movedKey(c.player->id), std::to_string(now + kMoveCooldown));
  return Reply::json(Json{{"error", 0}, {"coords", Json::array({home.x, home.y})}, {"currenttime", now}});
}

// While the yard may not move yet: when it may, with the server's time.
std::optional<Reply> waitToMove(Call& c) {
  const std::int64_t till = cantMoveTill(c.ctx.store, c.player->id), now = c.ctx.now();
  if (till <= now) return std::nullopt;
  return Reply::json(Json{{"error", 0}, {"cantMoveTill", till}, {"currenttime", now}});
}

Json invitation(Store& store, const std::string& thread) {
  return decodedOr(store.value(inviteKey(thread)), Json());
}

// The thread ends, and its yard shows no pending invitation any more.
void closeInvitation(Store& store, const std::string& thread) {
  const Json invite = invitation(store, thread);
  if (invite.is_object()) {
    const std::string pending = pendingKey(invite.value("baseid", std::int64_t{0}));
    if (store.value(pending) == thread) store.putValue(pending, "0");
  }
  store.putValue(inviteKey(thread), "null");
}

std::int64_t newThread(Store& store) {
  const std::int64_t thread = decodedOr(store.value(kThreadCounter), Json(7000)).get<std::int64_t>() + 1;
  store.putValue(kThreadCounter, std::to_string(thread));
  return thread;
}

// The invitation the call names: its thread, addressed to the caller, from the yard named.
std::optional<Json> namedInvitation(Call& c) {
  const std::string thread = c.field("threadid");
  const Json invite = invitation(c.ctx.store, thread);
  if (!invite.is_object() || invite.value("to", std::int64_t{0}) != c.player->id) return std::nullopt;
  if (std::to_string(invite.value("baseid", std::int64_t{0})) != c.field("baseid")) return std::nullopt;
  return invite;
}

// The price the call offers, charged from the stored balances; a refusal's text otherwise.
std::optional<std::string> chargeMove(Call& c, std::int64_t priceRadud = kMoveRadud,
                                      std::int64_t priceResources = kMoveResources) {
  Store& store = c.ctx.store;
  const std::int64_t me = c.player->id;
  Json yard = readYard(store, YardRoot::Base, me, 0);
  const bool radud = c.has("radud"), resources = c.has("resources");
  if (radud == resources) return "Invalid price.";
  if (radud) {
    if (wholeField(c, "radud") != priceRadud) return "Invalid price.";
    const std::int64_t credits = wholeValue(yard.value("credits", Json(0))).value_or(0);
    if (credits < priceRadud) return "Not enough Radud.";
    yard["credits"] = credits - priceRadud;
  } else {
    const Json offered = decodedField(c, "resources");
    const Json price{{"r1", priceResources}, {"r2", priceResources}, {"r3", priceResources}, {"r4", priceResources}};
    if (offered != price) return "Invalid price.";
    Json res = yard.value("resources", Json::object());
    for (const char* k : {"r1", "r2", "r3", "r4"})
      if (wholeValue(res.value(k, Json(0))).value_or(0) < priceResources) return "Not enough resources.";
    for (const char* k : {"r1", "r2", "r3", "r4"}) res[k] = wholeValue(res[k]).value_or(0) - priceResources;
    yard["resources"] = res;
  }
  writeYard(store, YardRoot::Base, me, 0, yard);
  return std::nullopt;
}

Reply migrateToFriend(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const auto invite = namedInvitation(c);
  if (!invite) return Reply::error("There is no such invitation.");
  if (auto wait = waitToMove(c)) return *wait;
  const auto at = yardCell(c.ctx, (*invite)["baseid"].get<std::int64_t>());
  if (!at) return Reply::error("The inviting yard is gone.");
  if (const auto refused = chargeMove(c)) return Reply::error(*refused);
  const auto home = moveHome(c.ctx, c.player->id, at->first + 1, at->second);
  if (!home) return Reply::error("There is no free land near your friend.");
  closeInvitation(c.ctx.store, c.field("threadid"));
  if (const auto id = positiveNumber(c.field("threadid"))) setMailThreadState(c.ctx, *id, "migratestate", "accepted");
  return moved(c, *home);
}

Reply rejectMigrateToFriend(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  if (!namedInvitation(c)) return Reply::error("There is no such invitation.");
  closeInvitation(c.ctx.store, c.field("threadid"));
  if (const auto id = positiveNumber(c.field("threadid"))) setMailThreadState(c.ctx, *id, "migratestate", "rejected");
  return Reply::json(Json{{"error", 0}});
}

// The main yard onto one of the caller's own outposts, for the server's own price.
Reply migrateOntoOutpost(Call& c) {
  const auto outpost = wholeField(c, "baseid");
  if (!outpost || ownYardBase(c.ctx, c.player->id, *outpost) != *outpost || *outpost == mainYardMapId(c.player->id))
    return Reply::error("That is not one of your outposts.");
  if (auto wait = waitToMove(c)) return *wait;
  if (const auto refused = chargeMove(c, kOutpostMoveRadud, kOutpostMoveResources)) return Reply::error(*refused);
  const auto home = moveHomeOntoOutpost(c.ctx, c.player->id, *outpost);
  if (!home) return Reply::error("That is not one of your outposts.");
  return moved(c, *home);
}

Reply migrate(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  if (c.field("type") == "outpost") return migrateOntoOutpost(c);
  if (c.field("type") != "random" || wholeField(c, "baseid") != 0 || wholeField(c, "radud") != 0)
    return Reply::error("Invalid move.");
  const Json yard = readYard(c.ctx.store, YardRoot::Base, c.player->id, 0);
  if (wholeValue(yard.value("destroyed", Json(0))).value_or(0) == 0)
    return Reply::error("Only a destroyed main yard may flee.");
  if (auto wait = waitToMove(c)) return *wait;
  Random random(static_cast<std::uint64_t>(c.ctx.now()) * 31 + static_cast<std::uint64_t>(c.player->id));
  const auto home = moveHome(c.ctx, c.player->id, static_cast<int>(random.range(0, kWorldWidth)),
                             static_cast<int>(random.range(0, kWorldHeight)));
  if (!home) return Reply::error("There is no free land left.");
  Json rebuilt = yard;
  rebuilt["destroyed"] = 0;
  writeYard(c.ctx.store, YardRoot::Base, c.player->id, 0, rebuilt);
  return moved(c, *home);
}

}  // namespace

std::int64_t newMailThreadId(Store& store) { return newThread(store); }

std::int64_t pendingInvitation(Context& ctx, std::int64_t mapId) {
  const auto thread = ctx.store.value(pendingKey(mapId));
  if (!thread) return 0;
  try {
    return std::stoll(*thread);
  } catch (const std::exception&) {
    return 0;
  }
}

Reply migrationMessage(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  Store& store = c.ctx.store;
  const std::int64_t me = c.player->id;
  if (c.field("type") == "migraterevoke") {
    // Only the inviter takes an invitation back; it names itself as the target.
    const std::string thread = c.field("threadid");
    const Json invite = invitation(store, thread);
    if (wholeField(c, "targetid") != me || !invite.is_object() || invite.value("from", std::int64_t{0}) != me)
      return Reply::error("There is no such invitation.");
    closeInvitation(store, thread);
    if (const auto id = positiveNumber(thread)) setMailThreadState(c.ctx, *id, "migratestate", "revoked");
    return Reply::json(Json{{"error", 0}});
  }
  const auto base = wholeField(c, "baseid");
  const auto target = wholeField(c, "targetid");
  if (!base || *base == mainYardMapId(me) || ownYardBase(c.ctx, me, *base) != *base)
    return Reply::error("Invitations are sent for your own outposts.");
  if (!target || *target == me || !store.byId(*target)) return Reply::error("No such player.");
  if (pendingInvitation(c.ctx, *base) != 0) return Reply::error("An invitation is already pending.");
  const std::int64_t thread = newThread(store);
  store.putValue(inviteKey(std::to_string(thread)), qf::json::encode(Json{{"from", me}, {"to", *target}, {"baseid", *base}}));
  store.putValue(pendingKey(*base), std::to_string(thread));
  // The invited player reads it in the mailbox, with the thread that answers it.
  keepMail(c.ctx, *target,
           Json{{"from", me}, {"type", "migraterequest"}, {"subject", c.field("subject")}, {"message", c.field("message")},
                {"sent", c.ctx.now()}, {"baseid", *base}, {"threadid", thread}});
  // The thread carries the invitation's state and the inviting yard's place in the world.
  MailPost post{0, thread, me, *target, "migraterequest", c.field("subject"), c.field("message")};
  post.state = Json{{"migratestate", "requested"}, {"worldid", kSecondMapWorld}, {"baseid", *base}};
  if (const auto at = yardCell(c.ctx, *base)) post.state["coords"] = Json::array({at->first, at->second});
  const Posted posted = postMail(c.ctx, post);
  return Reply::json(Json{{"error", 0}, {"threadid", thread}, {"messageid", posted.messageid}});
}

Json storedBookmarks(Store& store, std::int64_t player) {
  const Json kept = decodedOr(store.value(bookmarksKey(player)), Json::object());
  return kept.is_object() ? kept : Json::object();
}

void addWorldMoveRoutes(Router& r) {
  r.api("player/savebookmarks", saveBookmarks);
  r.root("worldmapv2/transferassets", transferAssets);
  r.root("base/migratetofriend", migrateToFriend);
  r.root("base/rejectmigratetofriend", rejectMigrateToFriend);
  r.root("base/migrate", migrate);
}

void addWorldMoveControl(Router& r) {
  // from=<inviter>, to=<invited>, baseid=<the inviter's yard, default its main yard>: an
  // invitation to move next to that yard; answers {threadid, baseid, coords}.
  // cantmovetill=<time> with id=<player>: the player's main yard may not move before then.
  r.control("invitation", [](Call& c) {
    Store& store = c.ctx.store;
    Json out{{"error", 0}};
    if (c.has("cantmovetill")) {
      store.putValue(movedKey(std::stoll(c.field("id"))), std::to_string(std::stoll(c.field("cantmovetill"))));
      return Reply::json(out);
    }
    const std::int64_t from = std::stoll(c.field("from")), to = std::stoll(c.field("to"));
    const std::int64_t base = c.has("baseid") ? std::stoll(c.field("baseid")) : mainYardMapId(from);
    homeOf(c.ctx, from);
    const auto at = yardCell(c.ctx, base);
    if (!at) throw std::invalid_argument("the inviting yard has no cell");
    const std::int64_t thread = newThread(store);
    store.putValue(inviteKey(std::to_string(thread)), qf::json::encode(Json{{"from", from}, {"to", to}, {"baseid", base}}));
    out["threadid"] = thread;
    out["baseid"] = base;
    out["coords"] = Json::array({at->first, at->second});
    return Reply::json(out);
  });
  // userid, baseid (default 0), root=ashdeep for the realm's: the stored yard record, as the
  // server keeps it.
  r.control("storedyard", [](Call& c) {
    const std::int64_t base = c.has("baseid") ? std::stoll(c.field("baseid")) : 0;
    const YardRoot root = c.field("root") == "ashdeep" ? YardRoot::Ashdeep : YardRoot::Base;
    return Reply::json(readYard(c.ctx.store, root, std::stoll(c.field("userid")), base));
  });
}

}  // namespace qf::dev
