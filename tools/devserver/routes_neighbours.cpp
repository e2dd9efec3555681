// The neighbour lists: the first-generation map's main yards, and (type "ashdeep") the realm
// map's yards below: the other accounts (for the realm only those with a realm yard), up to a
// board of 180, each a real player with its stored yard and mailbox. Every number is the
// server's own: levels from the yards, online from the last save, truces from the truce store,
// and whether an attack is permitted by the rules below, which an attack load checks too.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "ashdeep_map.hpp"
#include "attacks.hpp"
#include "routes.hpp"
#include "yard/LevelPoints.hpp"
#include "truces.hpp"
#include "world3.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

constexpr std::size_t kBoard = 180;
constexpr std::int64_t kLevelGap = 5;             // further below is too low, further above asks first
constexpr std::int64_t kAttackSeconds = 360;      // an attack's 300 seconds and its save
constexpr std::int64_t kVengeanceSeconds = 172800;
constexpr std::int64_t kOnlineSeconds = 62;       // an owner saved this lately is in its yard

// The permission codes the client knows.
enum Permit { kAllowed = 1, kHigherLevel = 2, kTooLow = 3, kVengeance = 4, kDamageProtected = 5, kUnderAttack = 7,
              kTruce = 9 };

std::int64_t whole(const Json& v) { return v.is_number() ? qf::value::toInt64(v.get<double>()) : 0; }
std::int64_t wholeAt(const Json& r, const char* key) { return r.is_object() && r.contains(key) ? whole(r[key]) : 0; }

const char* rootName(YardRoot root) { return root == YardRoot::Ashdeep ? "ashdeep" : "base"; }

std::string fieldsKey(YardRoot root, std::int64_t caller, std::int64_t baseid) {
  return std::string("neighbourfields/") + (root == YardRoot::Ashdeep ? "ashdeep/" : "") + std::to_string(caller) +
         "/" + std::to_string(baseid);
}

struct Attacks {
  std::int64_t to = 0, from = 0, recentFrom = 0;  // mine on them, theirs on me, theirs lately
  std::string underWay;                            // the attacker of an attack on them now
};

// One pass over the attack records of one yard root for the caller and everyone listed.
class AttackBook {
 public:
  AttackBook(Context& ctx, std::int64_t caller, YardRoot root) {
    const std::int64_t last = whole(decodedOr(ctx.store.value("attacks/last"), Json(0)));
    const std::int64_t now = ctx.now();
    for (std::int64_t id = 1; id <= last; ++id) {
      const Json a = decodedOr(ctx.store.value("attacks/" + std::to_string(id)), Json());
      if (!a.is_object() || wholeAt(a, "base") != 0) continue;  // the owners' own yards only
      if (a.value("root", std::string("base")) != rootName(root)) continue;
      const std::int64_t attacker = wholeAt(a, "attacker"), user = wholeAt(a, "user");
      if (attacker == caller) ++byTarget_[user].to;
      if (user == caller) {
        ++byTarget_[attacker].from;
        if (wholeAt(a, "start") > now - kVengeanceSeconds) ++byTarget_[attacker].recentFrom;
      }
      if (!a.value("over", false) && wholeAt(a, "start") > now - kAttackSeconds && attacker != caller) {
        const auto who = ctx.store.byId(attacker);
        byTarget_[user].underWay = who ? who->name : "A player";
      }
    }
  }
  Attacks of(std::int64_t player) const {
    auto it = byTarget_.find(player);
    return it == byTarget_.end() ? Attacks{} : it->second;
  }

 private:
  std::map<std::int64_t, Attacks> byTarget_;
};

struct Yard {
  std::int64_t id = 0;
  std::string name, pic;
  std::int64_t level = 1, seed = 0, saved = 0, protectedUntil = 0;
};

Yard accountYard(Context& ctx, const Player& p, YardRoot root) {
  const Json yard = readYard(ctx.store, root, p.id, 0);
  Yard y;
  y.id = p.id;
  y.name = p.name;
  y.pic = p.pic;
  y.level = playerLevel(ctx.store, root, p.id);
  y.seed = wholeAt(yard, "baseseed");
  // The client's own clock is not taken: a save time ahead of the server's is the server's now.
  y.saved = std::min(wholeAt(yard, "savetime"), ctx.now());
  y.protectedUntil = wholeAt(yard, "protected");
  // The protection is the player's, kept with its main yard: a realm yard holds one only
  // until its owner's next load folds it in.
  if (!holdsPlayerFields(root, 0))
    y.protectedUntil = std::max(y.protectedUntil, wholeAt(readYard(ctx.store, YardRoot::Base, p.id, 0), "protected"));
  return y;
}

int permission(const Yard& y, std::int64_t callerLevel, const Attacks& a, const std::string& truce, std::int64_t now) {
  if (truce == "accepted") return kTruce;
  if (!a.underWay.empty()) return kUnderAttack;
  if (y.protectedUntil > now) return kDamageProtected;
  if (a.recentFrom > 0 && a.from > a.to) return kVengeance;
  if (y.level < callerLevel - kLevelGap) return kTooLow;
  if (y.level > callerLevel + kLevelGap) return kHigherLevel;
  return kAllowed;
}

Json entryFor(Context& ctx, YardRoot root, std::int64_t caller, std::int64_t callerLevel, const AttackBook& book,
              const std::set<std::int64_t>& friends, const Yard& y) {
  const std::int64_t now = ctx.now();
  const Attacks a = book.of(y.id);
  const std::string truce = truceState(ctx, caller, y.id);
  const std::int64_t truceEnds = truceEnd(ctx, caller, y.id);
  Json e{{"baseid", y.id},
         {"basename", y.name + (root == YardRoot::Ashdeep ? "'s Realm" : "'s Yard")},
         {"level", y.level},
         {"pic", y.pic},
         {"userid", y.id},
         {"baseseed", y.seed},
         {"saved", y.saved},
         {"friend", friends.count(y.id) ? 1 : 0},
         {"attackpermitted", permission(y, callerLevel, a, truce, now)},
         {"attacker", a.underWay},
         {"attacksto", a.to},
         {"attacksfrom", a.from},
         {"helpsto", 0},
         {"helpsfrom", 0},
         {"retaliatecount", std::max<std::int64_t>(0, a.from - a.to)},
         {"truceexpire", truceEnds > now ? truceEnds - now : 0},
         {"trucestate", truce}};
  // Test control may pin any field of a listed yard.
  const Json pinned = decodedOr(ctx.store.value(fieldsKey(root, caller, y.id)), Json());
  if (pinned.is_object())
    for (const auto& [k, v] : pinned.items()) e[k] = v;
  return e;
}

// The players the caller's board lists, in the board's order.
std::vector<std::int64_t> boardIds(Context& ctx, YardRoot root, std::int64_t self) {
  std::vector<std::int64_t> ids;
  for (std::int64_t id : ctx.store.playerIds(kBoard + 1)) {
    if (id == self || ids.size() >= kBoard) continue;
    // Only the players who passed the descent have a yard below.
    if (root == YardRoot::Ashdeep && !ctx.store.value(yardKey(root, id, 0))) continue;
    ids.push_back(id);
  }
  return ids;
}

Reply neighbours(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  Context& ctx = c.ctx;
  const YardRoot root = c.field("type") == "ashdeep" ? YardRoot::Ashdeep : YardRoot::Base;
  const std::int64_t self = c.player->id;
  const std::int64_t level = playerLevel(ctx.store, root, self);
  const AttackBook book(ctx, self, root);
  const std::set<std::int64_t> friends = hexFriendsOf(ctx, self);
  Json bases = Json::array();
  for (std::int64_t id : boardIds(ctx, root, self)) {
    const auto p = ctx.store.byId(id);
    if (!p) continue;
    Yard y = accountYard(ctx, *p, root);
    if (root == YardRoot::Ashdeep) y.pic = realmPortraitAddress(c, y.id);
    bases.push_back(entryFor(ctx, root, self, level, book, friends, y));
  }
  return Reply::json(Json{{"error", 0}, {"bases", bases}});
}

}  // namespace

std::int64_t yardLevel(const Json& yard) {
  if (yard.contains("level") && yard["level"].is_number()) return std::max<std::int64_t>(1, whole(yard["level"]));
  // The client's own table, so a neighbour's level reads as the neighbour's own bar shows it.
  return qf::levels::levelForPoints(static_cast<double>(wholeAt(yard, "points") + wholeAt(yard, "basevalue")));
}

std::int64_t playerLevel(Store& store, YardRoot root, std::int64_t userId) {
  Json yard = readYard(store, root, userId, 0);
  if (!holdsPlayerFields(root, 0)) withPlayerFields(store, userId, yard);
  return yardLevel(yard);
}

bool onBoard(Context& ctx, YardRoot root, std::int64_t caller, std::int64_t player) {
  const std::vector<std::int64_t> ids = boardIds(ctx, root, caller);
  return std::find(ids.begin(), ids.end(), player) != ids.end();
}

std::optional<std::string> attackRefused(Context& ctx, YardRoot root, std::int64_t caller, std::int64_t target) {
  const auto p = ctx.store.byId(target);
  if (!p || target == caller) return "Nobody to attack.";
  const std::int64_t level = playerLevel(ctx.store, root, caller);
  const Json e = entryFor(ctx, root, caller, level, AttackBook(ctx, caller, root), hexFriendsOf(ctx, caller),
                          accountYard(ctx, *p, root));
  if (wholeAt(e, "saved") >= ctx.now() - kOnlineSeconds) return "The owner is in the yard.";
  switch (wholeAt(e, "attackpermitted")) {
    case kAllowed:
    case kHigherLevel:
    case kVengeance:
    case kTooLow:  // the board's level gap is the client's to keep
      return std::nullopt;
    case kDamageProtected:
      return "That yard is protected.";
    case kUnderAttack:
      return "That yard is under attack.";
    case kTruce:
      return "A truce holds with that yard.";
    default:
      return "That yard cannot be attacked.";
  }
}

void addNeighbourRoutes(Router& r) { r.api("qf/neighbours/get", neighbours); }

void addNeighbourControl(Router& r) {
  // userid (or token): the player whose list it is; baseid: the listed yard; fields: a JSON
  // object of entry fields that yard shows from now on (an empty object unpins them);
  // root=ashdeep: the realm's list.
  r.control("neighbourfields", [](Call& c) {
    const auto p = c.has("token") ? c.ctx.store.byToken(c.field("token"))
                                  : c.ctx.store.byId(qf::value::textToInt64(c.field("userid")));
    if (!p) return Reply::error("no such player");
    const Json fields = decodedOr(c.field("fields"), Json());
    if (!fields.is_object()) return Reply::error("fields is a JSON object");
    const YardRoot root = c.field("root") == "ashdeep" ? YardRoot::Ashdeep : YardRoot::Base;
    c.ctx.store.putValue(fieldsKey(root, p->id, qf::value::textToInt64(c.field("baseid"))), qf::json::encode(fields));
    return Reply::json(Json{{"error", 0}});
  });
}

}  // namespace qf::dev
