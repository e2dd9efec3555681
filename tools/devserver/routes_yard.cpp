// Yard requests: "load" under the base root (plain and API forms) and under the Ashdeep
// yard root, answered from the stored yard ("save" and "updatesaved" are in routes_save.cpp).
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "mail_threads.hpp"
#include "alliances.hpp"
#include "ashdeep_map.hpp"
#include "page_payments.hpp"
#include "attacks.hpp"
#include "descent.hpp"
#include "hex_attack_cost.hpp"
#include "quest_rewards.hpp"
#include "gift_news.hpp"
#include "routes.hpp"
#include "store_items.hpp"
#include "tribes.hpp"
#include "world.hpp"
#include "world3.hpp"
#include "yard_records.hpp"
#include "chat/chat_service.hpp"
#include "crypto.hpp"

namespace qf::dev {

namespace {

// "userid" empty or 0: the caller's own yard; "baseid" 0 is the owner's main yard.
std::int64_t idField(const Call& c, const std::string& name, std::int64_t fallback) {
  const std::string v = c.field(name);
  if (v.empty()) return fallback;
  try {
    std::size_t used = 0;
    const std::int64_t n = std::stoll(v, &used);
    return used == v.size() && n > 0 ? n : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

bool oneOf(const std::string& type, std::initializer_list<const char*> types) {
  for (const char* t : types)
    if (type == t) return true;
  return false;
}

// The modes that go to a player's yard (the caller's or another's); the wild-monster modes go
// to the caller's own tribe, event and descent yards.
bool playerYardMode(const std::string& type) {
  return oneOf(type, {"view", "help", "attack", "iview", "ihelp", "iattack"});
}
bool wildMode(const std::string& type) { return oneOf(type, {"wmattack", "wmview", "iwmattack", "iwmview"}); }

// The caller's chat login key, made at its first load: the chat service takes a login only
// with a digest salted with it, and only the holder of the player's token is answered it.
std::string chatLoginKey(Store& store, std::int64_t player) {
  const std::string name = chatLoginKeyName(player);
  if (std::optional<std::string> key = store.value(name)) return *key;
  const std::string key = randomHex(16);
  store.putValue(name, key);
  return key;
}

Reply load(Call& c, YardRoot root, const std::string& form) {
  auto& store = c.ctx.store;
  if (store.value(mapVersionFaultKey(form)).value_or("") == "1") return Reply::error("Incorrect map version");
  // Yards are read with a login only: what the maps show of a player is in their own replies.
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  std::int64_t user = idField(c, "userid", self);
  std::int64_t base = idField(c, "baseid", 0);
  const std::string type = c.field("type");
  // The descent's rows and loot so far, for the caller only.
  if (root == YardRoot::Ashdeep && type == "idescent")
    return Reply::json(Json{{"error", 0}, {"wmstatus", descentRows(c.ctx, self)}, {"resources", descentLoot(c.ctx, self)}});
  // Where the base id leads (a map's own id, a cell, a player's id) is the server's to
  // resolve; a yard of another player is answered only as the caller's map offers it.
  bool offered = false;
  // On the hex map a load names the cell: its holder's yard is answered, and only when the
  // yard named is the one on the cell.
  const std::int64_t cellId = idField(c, "cellid", 0);
  const bool hexLoad = root == YardRoot::Base && cellId > 0 && mapVersionOf(c.ctx, self) == 3;
  std::optional<Json> hexWildYard;
  if (hexLoad) {
    HexYard hex = hexYardOf(c.ctx, self, cellId, base);
    if (!hex.error.empty()) return Reply::error(hex.error);
    user = hex.user;
    base = hex.base;
    hexWildYard = std::move(hex.wildYard);
    offered = true;
  }
  // The second-generation map names a yard of the world by its map id alone: another
  // player's outpost or (for a player on that map) main yard, or a tribe's yard.
  if (root == YardRoot::Base && !hexLoad && base != 0 && (user == self || playerYardMode(type)))
    if (const std::optional<WorldYard> held = worldYardOf(c.ctx, self, base, mapVersionOf(c.ctx, self) == 2)) {
      user = held->user;
      base = held->base;
      offered = true;
    }
  // The first-generation and realm boards name a player's yard by the player's id alone.
  if (!hexLoad && !offered && user == self && base != 0 && base != mainYardMapId(self) && playerYardMode(type) &&
      !ownYardBase(c.ctx, self, base) && store.byId(base)) {
    user = base;
    base = 0;
  }
  // The map names a main yard by its owner's map id, the realm map a realm yard by its
  // owner's id; the devserver keeps either as yard 0.
  if (base == mainYardMapId(user)) base = 0;
  if (user != self && user != kWorldYardOwner) {
    // The wild-monster modes go only to the caller's own yards or to the world's.
    if (!playerYardMode(type) && !offered) return Reply::error("No such yard.");
    if (!offered && (base != 0 || !onBoard(c.ctx, root, self, user))) return Reply::error("No such yard.");
  }
  // The caller's own yards the wild-monster modes name: its tribes', events' and descent's.
  std::optional<Json> special = hexWildYard;
  if (root == YardRoot::Ashdeep && user == self && (type == "iwmattack" || type == "iwmview"))
    if (std::optional<Json> descent = descentYard(c.ctx, self, base)) special = descent;
  const bool descent = special.has_value() && !hexWildYard;
  if (root == YardRoot::Base && user == self && (type == "wmattack" || type == "wmview"))
    if (std::optional<Json> tribe = tribeYard(c.ctx, self, base)) special = tribe;
  if (user == self && (type == "wmattack" || type == "wmview"))
    if (std::optional<Json> event = eventYard(c.ctx, self, base)) special = event;
  if (root == YardRoot::Ashdeep && user == self && (type == "iwmattack" || type == "iwmview"))
    if (std::optional<Json> tribe = realmTribeYard(c.ctx, self, base)) special = tribe;
  // A base id that names no yard is refused, never answered with an empty one: a visit or
  // attack goes to a yard that is stored (or made once, as a tribe's of the world), or to a
  // player's main yard.
  const bool visit = playerYardMode(type) || wildMode(type);
  if (visit && !special && base != 0 && user != kWorldYardOwner && !store.value(yardKey(root, user, base)))
    return Reply::error("No such yard.");
  if (visit && !special && base == 0 && user != self && !store.byId(user)) return Reply::error("No such yard.");
  if (root == YardRoot::Ashdeep && visit && !special && user != self && !store.value(yardKey(root, user, 0)))
    return Reply::error("No such yard.");
  // An attack goes to the yard it names, or to a neighbour when it names the caller's own.
  std::optional<std::int64_t> attackId;
  // An attack out of reach on the hex map is paid for with the load, before it starts.
  auto paid = [&]() -> std::optional<std::string> {
    if (!hexLoad) return std::nullopt;
    return chargeHexAttack(c.ctx, self, cellId,
                           c.has("attackcost") ? std::optional<std::string>(c.field("attackcost")) : std::nullopt);
  };
  if (type == "attack" || type == "iattack") {
    const std::optional<AttackTarget> target = attackTarget(store, self, user, base);
    if (!target) return Reply::error("Nobody to attack.");
    // A player's yard only by the permission rules its owner's board entry shows.
    const bool player = target->user != self && target->user != kWorldYardOwner;
    if (player)
      if (const auto refused = attackRefused(c.ctx, root, self, target->user)) return Reply::error(*refused);
    if (const auto refused = paid()) return Reply::error(*refused);
    user = target->user;
    base = target->base;
    attackId = startAttack(c.ctx, self, root, *target);
    if (player) endAttackersProtection(c.ctx, root, self);
  } else if (type == "wmattack" || type == "iwmattack") {
    if (const auto refused = paid()) return Reply::error(*refused);
    attackId = startAttack(c.ctx, self, root, AttackTarget{user, base});  // a wild yard: no defender to tell
  }
  Json record = special ? *special : yardOrMadeNeighbour(c.ctx, root, user, base);
  if (attackId) noteAttackedYard(c.ctx, *attackId, record);
  // The player's other yards answer with the player's Radud, level, held items and protection.
  if (user == self && self != 0 && !hexWildYard && !descent && !attackId && !holdsPlayerFields(root, base) &&
      type != "wmattack" && type != "wmview" && type != "iwmattack" && type != "iwmview") {
    if (foldYardBalances(store, self, record)) writeYard(store, root, user, base, record);
    withPlayerFields(store, self, record);
  }
  // A yard never saved carries its owner's tutorial stage, so a finished tutorial isn't replayed.
  if (!record.contains("tutorialstage"))
    if (auto owner = store.byId(user)) record["tutorialstage"] = owner->tutorialStage;
  Json reply = loadReply(record, user, base, c.ctx.now());
  if (user == kWorldYardOwner) reply["userid"] = 0;  // a tribe's yard has no owner
  // The client takes a load's Radud as its own balance, whoever's yard it opens (a paid attack
  // from a visit, a purchase during an attack): another player's, a tribe's or a descent's
  // yard answers the caller's, never what that record holds.
  if (self != 0) reply["credits"] = playerCredits(store, self);
  if (self != 0 && ChatService::running()) reply["chatkey"] = chatLoginKey(store, self);
  // The own realm yard answers with the player's stats, kept with the main yard.
  if (root == YardRoot::Ashdeep && user == self && self != 0 && base == 0 && !attackId && !descent &&
      (type.empty() || type == "build" || type == "ibuild"))
    if (std::optional<Json> stats = playerStats(store, self)) {
      if (!reply["stats"].is_object()) reply["stats"] = Json::object();
      reply["stats"]["other"] = *stats;
    }
  // The seen state of the front page goes with every load of the player's own yards.
  reply.erase("frontpage");
  reply.erase("events");
  if (user == self && self != 0 && !attackId && !descent && (type.empty() || type == "build" || type == "ibuild")) {
    if (Json seen = storedFrontPage(store, self); !seen.is_null()) reply["frontpage"] = std::move(seen);
    if (Json events = storedEvents(store, self); !events.is_null()) reply["events"] = std::move(events);
    if (base == 0)
      if (std::optional<Json> loot = takeLastLoot(store, self, root == YardRoot::Ashdeep))
        reply["loot"] = *loot;
  }
  // The server's item table on every load: an attacked yard's owned items take effect too.
  reply["storeitems"] = storeItemTable(store);
  if (attackId) reply["attackid"] = *attackId;
  if (root == YardRoot::Base) addPlayerBuffs(store, reply, user, self, type.find("attack") != std::string::npos);
  if (user == self && self != 0) addSocialCounts(c.ctx, self, reply);
  // The mail store's count, unless a test stored one in the yard record.
  if (user == self && self != 0 && !record.contains("unreadmessages")) addUnreadMail(c.ctx, self, reply);
  if (root == YardRoot::Base && self != 0)
    addAllianceFields(c.ctx, reply, user, self, user == self && base == 0 && (type.empty() || type == "build"));
  if (root == YardRoot::Base && self != 0) reply["wmstatus"] = wildBaseStatus(c.ctx, self);
  // Every realm yard's load but the descent's tells of the tribes met below.
  if (root == YardRoot::Ashdeep && self != 0 && type != "idescent") reply["wmstatus"] = realmTribeStatus(c.ctx, self);
  // The owner's own load lists the attacks since its last one.
  if (user == self && type == "build" && record.contains("attacks") && !record["attacks"].empty()) {
    Json stored = readYard(store, root, user, base);
    stored.erase("attacks");
    writeYard(store, root, user, base, stored);
  }
  if (root == YardRoot::Base) {
    // Only a caller with a token opens a yard to write to; the mode says whether it is a visit.
    if (self != 0) rememberLoadedYard(store, self, YardId{user, base}, type);
    // The timed records that fell due here since the yard last took them in (its saves
    // carry the last id it read).
    const std::int64_t taken = record.contains("lastupdate") && record["lastupdate"].is_number_integer()
                                   ? record["lastupdate"].get<std::int64_t>()
                                   : 0;
    if (!reply["updates"].is_array()) reply["updates"] = Json::array();
    for (Json& entry : updatesAfter(store, user, base, taken)) reply["updates"].push_back(std::move(entry));
  }
  // On the second-generation map the owner's own loads place it in the world.
  if (root == YardRoot::Base && user == self && self != 0 && mapVersionOf(c.ctx, self) == 2 &&
      (type.empty() || type == "build")) {
    reply["usemap"] = 1;
    addWorldFields(c.ctx, self, reply);
  }
  // A player on the hex map hears of its home cell with every yard load, its own yard's too.
  if (root == YardRoot::Base && self != 0 && mapVersionOf(c.ctx, self) == 3) addHexLoadFields(c.ctx, self, cellId, reply);
  applyServerFlags(reply, c.ctx.options.flags);
  applyPageFlags(store, reply);
  if (root == YardRoot::Base && user == self && self != 0 && (type.empty() || type == "build"))
    addPromotions(store, self, reply);
  // News of gifts and accepted invitations goes with the player's own yard loads until
  // a save acknowledges it.
  if (user == self && self != 0 && !attackId && !descent && (type.empty() || type == "build" || type == "ibuild"))
    addGiftNews(store, self, reply);
  addContestFields(c.ctx, reply, self,
                   root == YardRoot::Base && user == self && base == 0 && !attackId && (type.empty() || type == "build"));
  return Reply::json(reply);
}

}  // namespace

void addYardRoutes(Router& r) {
  r.root("base/load", [](Call& c) { return load(c, YardRoot::Base, "plain"); });
  r.api("base/load", [](Call& c) { return load(c, YardRoot::Base, "api"); });
  r.api("qf/base/load", [](Call& c) { return load(c, YardRoot::Ashdeep, "ashdeep"); });
}

}  // namespace qf::dev
