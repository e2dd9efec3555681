#include "attacks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "ashdeep_map.hpp"
#include "descent.hpp"
#include "developed_yard.hpp"
#include "hex_takeover.hpp"
#include "platform/core/value.hpp"
#include "routes.hpp"
#include "tribes.hpp"
#include "world.hpp"
#include "world3.hpp"

namespace qf::dev {

namespace {

constexpr const char* kNeighbourNames[] = {"Brackenridge", "Corvina", "Duskmere"};
// Damage protection an attack leaves on a main yard hurt below 65 % (1) or 45 % (2).
constexpr std::int64_t kProtectSeconds[] = {0, 12 * 3600, 24 * 3600};

std::string neighboursKey(std::int64_t player) { return "neighbours/" + std::to_string(player); }
std::string attackKey(std::int64_t id) { return "attacks/" + std::to_string(id); }
// A save of an attack is kept by its attack and the save id it was sent with: sent again
// (its reply never arrived), it is answered as before and applied no second time.
std::string attackSaveKey(std::int64_t attack, std::int64_t saveId) {
  return attackKey(attack) + "/save/" + std::to_string(saveId);
}

Json decodedField(const Call& c, const std::string& name) {
  return c.has(name) ? decodedOr(c.field(name), Json()) : Json();
}

std::int64_t wholeField(const Call& c, const std::string& name) {
  const std::string text = c.field(name);
  if (text.empty() || std::isnan(qf::value::textToNumber(text))) return 0;
  return qf::value::textToInt64(text);
}

std::int64_t whole(const Json& v) { return v.is_number() ? qf::value::toInt64(v.get<double>()) : 0; }


// The low-level bonus lets an attacker below level 20 take home up to 57 % more than the yard
// lost (at level 1). The server keeps no level of the client's count, so an attack's credit is
// bounded by what the yard gives up times the largest bonus.
constexpr double kLootBonusMax = 1.57;
constexpr const char* kResourceKeys[] = {"r1", "r2", "r3", "r4"};

std::int64_t at(const Json& set, const std::string& key) {
  return set.is_object() && set.contains(key) ? whole(set[key]) : 0;
}
bool harvesterOf(const Json& b, int n) { return b.is_object() && whole(b.value("t", Json(0))) == n; }
const Json& buildingsOf(const Json& yard) {
  static const Json none = Json::object();
  return yard.is_object() && yard.contains("buildingdata") && yard["buildingdata"].is_object() ? yard["buildingdata"] : none;
}
// The store a save sends for one of the yard's buildings, when it sends one.
std::optional<std::int64_t> sentStore(const Json& sent, const std::string& key) {
  if (!sent.is_object() || !sent.contains(key) || !sent[key].is_object() || !sent[key].contains("st")) return std::nullopt;
  return std::max<std::int64_t>(0, whole(sent[key]["st"]));
}

// What a yard holds for looters, resource by resource: its stock and what its harvesters
// (types 1 to 4) can hold, as the client's storages and harvesters count them. The client
// catches the yard up from its last save before the battle, so a harvester may hold up to its
// level's capacity, more than its stored store.
Json lootable(const Json& yard, const std::map<int, Json>& records) {
  Json held = Json::object();
  const Json stock = yard.is_object() && yard.contains("resources") ? yard["resources"] : Json();
  for (int n = 1; n <= 4; ++n) {
    std::int64_t sum = std::max<std::int64_t>(0, at(stock, kResourceKeys[n - 1]));
    for (const auto& [key, b] : buildingsOf(yard).items()) {
      if (!harvesterOf(b, n)) continue;
      std::int64_t most = std::max<std::int64_t>(0, at(b, "st"));
      const auto record = records.find(n);
      const std::int64_t level = at(b, "l");
      if (record != records.end() && record->second.contains("capacity") && record->second["capacity"].is_array() &&
          level >= 1 && level <= static_cast<std::int64_t>(record->second["capacity"].size()))
        most = std::max(most, whole(record->second["capacity"][static_cast<std::size_t>(level - 1)]));
      sum += most;
    }
    held[kResourceKeys[n - 1]] = sum;
  }
  return held;
}

// The same with the building table of the yard's kind.
Json lootableYard(Context& ctx, YardRoot root, std::int64_t base, const Json& yard) {
  const std::string& assets = ctx.options.assetsDir;
  return lootable(yard, root == YardRoot::Ashdeep ? realmRecords(assets) : base != 0 ? outpostRecords(assets) : mainRecords(assets));
}

// What a save reports the yard lost of resource n: its stock's delta and the harvesters'
// stores it sends lower than stored.
std::int64_t reportedLoss(const Json& yard, int n, const Json& sentResources, const Json& sentBuildings) {
  std::int64_t loss = std::max<std::int64_t>(0, -at(sentResources, kResourceKeys[n - 1]));
  for (const auto& [key, b] : buildingsOf(yard).items())
    if (harvesterOf(b, n))
      if (const auto st = sentStore(sentBuildings, key)) loss += std::max<std::int64_t>(0, at(b, "st") - *st);
  return loss;
}

// Takes `loss` of resource n out of the defender's stored yard: first from the harvesters the
// save reports emptied (down to what it reports), then from the stock, then from the other
// harvesters.
void takeFromYard(Json& yard, int n, std::int64_t loss, const Json& sentBuildings) {
  const char* r = kResourceKeys[n - 1];
  auto fromHarvesters = [&](bool reportedOnly) {
    if (!yard.contains("buildingdata") || !yard["buildingdata"].is_object()) return;
    for (auto& [key, b] : yard["buildingdata"].items()) {
      if (loss <= 0 || !harvesterOf(b, n)) continue;
      const std::int64_t st = std::max<std::int64_t>(0, at(b, "st"));
      const std::optional<std::int64_t> sent = sentStore(sentBuildings, key);
      if (reportedOnly && !sent) continue;
      const std::int64_t take = std::min(loss, reportedOnly ? st - std::min(st, *sent) : st);
      if (take <= 0) continue;
      b["st"] = st - take;
      loss -= take;
    }
  };
  fromHarvesters(true);
  if (!yard.contains("resources") || !yard["resources"].is_object()) yard["resources"] = Json::object();
  const std::int64_t stock = std::max<std::int64_t>(0, at(yard["resources"], r));
  const std::int64_t fromStock = std::min(loss, stock);
  yard["resources"][r] = stock - fromStock;
  loss -= fromStock;
  fromHarvesters(false);
}

// The resources an attack credits go to the attacker's own main yard; a stock never goes
// below nothing (the bombs' costs come as negative amounts).
void creditLoot(Store& store, YardRoot root, std::int64_t attacker, const Json& loot) {
  if (!loot.is_object()) return;
  Json home = readYard(store, root, attacker, 0);
  Json stock = home.contains("resources") && home["resources"].is_object() ? home["resources"] : Json::object();
  for (const char* r : kResourceKeys) {
    if (!loot.contains(r)) continue;
    stock[r] = std::max<std::int64_t>(0, whole(stock.value(r, Json(0))) + whole(loot[r]));
  }
  home["resources"] = stock;
  writeYard(store, root, attacker, 0, home);
}

// An attack only lowers the defender's buildings' health, and never below 0.
void hurtBuildings(Json& yard, const Json& sent) {
  if (!sent.is_object() || !yard.contains("buildingdata") || !yard["buildingdata"].is_object()) return;
  for (auto& [key, building] : yard["buildingdata"].items()) {
    if (!building.is_object() || !sent.contains(key) || !sent[key].is_object() || !sent[key].contains("hp")) continue;
    std::int64_t hp = std::max<std::int64_t>(0, whole(sent[key]["hp"]));
    if (building.contains("hp")) hp = std::min(hp, whole(building["hp"]));
    building["hp"] = hp;
  }
}

void protect(Json& yard, std::int64_t level, std::int64_t now) {
  if (level < 1 || level > 2) return;
  yard["protected"] = std::max(whole(yard.value("protected", Json(0))), now + kProtectSeconds[level]);
}

// The defender's side of a save: health, protection and, with the attack's first save, the
// entry its owner's next load lists.
void applyToDefender(Call& c, Json& attack, Json& yard) {
  const std::int64_t user = whole(attack["user"]);
  hurtBuildings(yard, decodedField(c, "buildingdata"));
  // A tribe's yard of the world keeps its damage, and no owner hears of the attack.
  const bool tribe = user == kWorldYardOwner;
  if (c.has("protect") && !tribe) protect(yard, wholeField(c, "protect"), c.ctx.now());
  if (!attack.value("listed", false) && !tribe) {
    const std::int64_t attackerId = whole(attack["attacker"]);
    const std::optional<Player> attacker = c.ctx.store.byId(attackerId);
    if (!yard.contains("attacks") || !yard["attacks"].is_array()) yard["attacks"] = Json::array();
    // A friend of the owner's gets an answer: the owner's window offers the taunts.
    yard["attacks"].push_back(Json{{"fbid", attackerId},
                                   {"name", attacker ? attacker->name : ""},
                                   {"pic_square", attacker ? attacker->pic : ""},
                                   {"friend", hexFriendsOf(c.ctx, user).count(attackerId) ? 1 : 0},
                                   {"starttime", whole(attack["start"])}});
    attack["listed"] = true;
  }
}

// A roster as a save sends it or a yard keeps it: a count per monster kind, in the count form
// ({"C1": 3}) or the record form ({"C1": [records...], "Q": [...]}, one record a monster).
// A yard may keep it inside its housing record ({"housed": roster, "saved": ..., ...}).
std::map<std::string, std::int64_t> rosterCounts(const Json& roster) {
  std::map<std::string, std::int64_t> counts;
  if (!roster.is_object()) return counts;
  if (roster.contains("housed") && roster["housed"].is_object()) return rosterCounts(roster["housed"]);
  for (const auto& [kind, v] : roster.items()) {
    std::int64_t n = 0;
    if (v.is_number()) n = std::max<std::int64_t>(0, whole(v));
    if (v.is_array())
      for (const Json& record : v) n += record.is_object() ? 1 : 0;
    if (n > 0) counts[kind] = n;
  }
  return counts;
}
std::int64_t total(const std::map<std::string, std::int64_t>& counts) {
  std::int64_t n = 0;
  for (const auto& [kind, count] : counts) n += count;
  return n;
}

// The roster a save sends back for the attacker's own yard: "attackcreatures", or on the
// third map the roster form of "monsterupdate" (the second map's cell updates are no roster).
Json sentRoster(const Call& c) {
  Json roster = decodedField(c, "attackcreatures");
  if (!roster.is_object()) roster = decodedField(c, "monsterupdate");
  return roster.is_object() ? roster : Json();
}

// The monsters an attack took along come back to the attacker's own main yard: the roster
// the save sends replaces that yard's "monsters" (the check before allows only fewer).
void returnAttackers(Store& store, YardRoot root, std::int64_t self, const Json& roster) {
  if (!roster.is_object()) return;
  Json home = readYard(store, root, self, 0);
  home["monsters"] = roster;
  writeYard(store, root, self, 0, home);
}

// The siege stock an attack took along comes back to the attacker's own main yard: what the
// attack save sends as "attackersiege" replaces that yard's "siege". An attack only spends
// weapons, so the yard keeps its own levels and no count rises above what it held; a null
// stock (nothing above level 0) cannot come from spending and changes nothing. Answers
// whether any weapon was spent.
bool returnAttackerSiege(const Call& c, YardRoot root, std::int64_t self, bool write) {
  const Json sent = decodedField(c, "attackersiege");
  if (!sent.is_object()) return false;
  Json home = readYard(c.ctx.store, root, self, 0);
  const Json held = home.contains("siege") ? home["siege"] : Json();
  Json stock = Json::object();
  bool spent = false;
  if (held.is_object()) {
    for (const auto& [id, weapon] : held.items()) {
      if (!weapon.is_object()) continue;
      const std::int64_t had = whole(weapon.value("quantity", Json(0)));
      std::int64_t left = 0;
      if (sent.contains(id) && sent[id].is_object())
        left = std::clamp<std::int64_t>(whole(sent[id].value("quantity", Json(0))), 0, had);
      spent = spent || left < had;
      Json kept = weapon;
      kept["quantity"] = left;
      stock[id] = kept;
    }
  }
  if (!write) return spent;
  home["siege"] = stock.empty() ? Json() : stock;
  writeYard(c.ctx.store, root, self, 0, home);
  return spent;
}

// The attacker's pending loot notice: the loot of the last attack, answered with the next
// load of the own yard.
std::string lastLootKey(std::int64_t player) { return "attacks/lastloot/" + std::to_string(player); }

}  // namespace

std::vector<std::int64_t> neighboursOf(Store& store, std::int64_t playerId) {
  std::vector<std::int64_t> ids;
  const Json list = decodedOr(store.value(neighboursKey(playerId)), Json::array());
  if (list.is_array())
    for (const Json& id : list)
      if (id.is_number_integer()) ids.push_back(id.get<std::int64_t>());
  return ids;
}

Json yardOrMadeNeighbour(Context& ctx, YardRoot root, std::int64_t user, std::int64_t base) {
  if (!ctx.store.value(yardKey(root, user, base))) {
    // Made once and kept, as any yard: every later load and attack sees the same one.
    std::optional<Json> made;
    if (root == YardRoot::Base && user == kWorldYardOwner) made = madeWorldTribeYard(ctx, base);
    if (made) {
      writeYard(ctx.store, root, user, base, *made);
      return *made;
    }
  }
  return readYard(ctx.store, root, user, base);
}

void seedDevelopedPlayer(Context& ctx, const Player& player, std::uint64_t seed, int townHall) {
  ctx.store.setFriendCount(player.id, 1);
  ctx.store.setTutorialStage(player.id, 205);
  // The neighbours' yards keep no champions: the attacks on them stay as they were planned.
  DevelopedYard spec{seed, townHall};
  spec.champions = false;
  Json yard = developedYard(ctx.options.assetsDir, spec, ctx.now());
  yard["name"] = player.name;
  yard["basename"] = player.name;
  yard["fbid"] = player.id;
  writeYard(ctx.store, YardRoot::Base, player.id, 0, yard);
  startNewHistory(ctx.store, YardRoot::Base, player.id, 0);
}

std::vector<std::int64_t> makeNeighbours(Context& ctx, std::int64_t playerId, int townHall, std::uint64_t seed) {
  std::vector<std::int64_t> ids = neighboursOf(ctx.store, playerId);
  for (int i = 0; i < 3; ++i) {
    auto made = createPlayer(ctx, kNeighbourNames[i], "", "");
    if (!made) continue;
    const std::int64_t id = made->player.id;
    seedDevelopedPlayer(ctx, made->player, seed * 3 + static_cast<std::uint64_t>(i) + 1, std::clamp(townHall - 1 + i, 1, 10));
    ids.push_back(id);
  }
  Json list = Json::array();
  for (std::int64_t id : ids) list.push_back(id);
  ctx.store.putValue(neighboursKey(playerId), qf::json::encode(list));
  return ids;
}

std::optional<AttackTarget> attackTarget(Store& store, std::int64_t caller, std::int64_t user, std::int64_t base) {
  // Another player's yard, or a yard of the map the caller's records hold (a wild-monster
  // or map cell yard), goes as named.
  if (user != caller || base != 0) return AttackTarget{user, base};
  const std::vector<std::int64_t> near = neighboursOf(store, caller);
  if (near.empty()) return std::nullopt;
  return AttackTarget{near.front(), 0};
}

void endAttackersProtection(Context& ctx, YardRoot root, std::int64_t attacker) {
  // The protection is the player's, kept with the main yard whichever map the attack is
  // launched from. A realm yard may still hold one given before it was folded into the
  // player's; it ends too, or the next realm load would fold it back.
  if (!holdsPlayerFields(root, 0)) {
    Json below = readYard(ctx.store, root, attacker, 0);
    if (below.contains("protected")) {
      below.erase("protected");
      writeYard(ctx.store, root, attacker, 0, below);
    }
  }
  Json home = readYard(ctx.store, YardRoot::Base, attacker, 0);
  if (whole(home.value("protected", Json(0))) <= ctx.now()) return;
  home["protected"] = 0;
  writeYard(ctx.store, YardRoot::Base, attacker, 0, home);
}

std::int64_t startAttack(Context& ctx, std::int64_t attacker, YardRoot root, AttackTarget target) {
  const std::int64_t id = whole(decodedOr(ctx.store.value("attacks/last"), Json(0))) + 1;
  ctx.store.putValue("attacks/last", std::to_string(id));
  const Json attack{{"attacker", attacker},
                    {"user", target.user},
                    {"base", target.base},
                    {"root", root == YardRoot::Ashdeep ? "ashdeep" : "base"},
                    {"start", ctx.now()},
                    {"listed", false}};
  ctx.store.putValue(attackKey(id), qf::json::encode(attack));
  return id;
}

void noteAttackedYard(Context& ctx, std::int64_t attackId, const Json& yard) {
  Json attack = decodedOr(ctx.store.value(attackKey(attackId)), Json());
  if (!attack.is_object()) return;
  const YardRoot root = attack.value("root", std::string()) == "ashdeep" ? YardRoot::Ashdeep : YardRoot::Base;
  attack["held"] = lootableYard(ctx, root, whole(attack["base"]), yard);
  ctx.store.putValue(attackKey(attackId), qf::json::encode(attack));
}

std::optional<Json> takeLastLoot(Store& store, std::int64_t player, bool ashdeep) {
  const Json notice = decodedOr(store.value(lastLootKey(player)), Json());
  if (!notice.is_object()) return std::nullopt;
  // The realm's loot waits for the realm yard, where the client shows it.
  if (notice.value("isAshdeep", false) && !ashdeep) return std::nullopt;
  store.putValue(lastLootKey(player), "null");
  return notice;
}

// The tutorial's last stage: a save names one from 0 to it.
constexpr std::int64_t kLastTutorialStage = 205;

Reply attackSave(Call& c, YardRoot root) {
  Store& store = c.ctx.store;
  const std::int64_t self = c.player ? c.player->id : 0;
  const std::int64_t sentId = wholeField(c, "basesaveid");
  const std::int64_t attackId = wholeField(c, "attackid");
  // The attacker's Radud is the player's, kept with the main yard under either root.
  auto answer = [&](Json reply) {
    const Json home = loadReply(readYard(store, YardRoot::Base, self, 0), self, 0, c.ctx.now());
    if (home.contains("credits")) reply["credits"] = home["credits"];
    return reply;
  };
  // A save that names no attack (a view's, a help's) is answered, and nothing of an attack is
  // applied.
  if (attackId == 0) return Reply::json(answer(Json{{"error", 0}, {"basesaveid", sentId}, {"over", c.has("over") ? 1 : 0}}));

  // Only the attacker of an attack this server started saves it, and only while it runs.
  Json attack = decodedOr(store.value(attackKey(attackId)), Json());
  if (!attack.is_object() || self == 0 || whole(attack["attacker"]) != self) return Reply::error("No such attack.");
  if (std::optional<std::string> answered = store.value(attackSaveKey(attackId, sentId)))
    return Reply::json(decodedOr(answered, Json{{"error", 0}}));
  if (attack.value("over", false)) return Reply::error("That attack is over.");

  // Everything below is checked before anything is stored: a refused save changes nothing.
  const std::int64_t user = whole(attack["user"]), base = whole(attack["base"]);
  const YardRoot attackRoot = attack.value("root", std::string()) == "ashdeep" ? YardRoot::Ashdeep : YardRoot::Base;
  // The descent is fought with the surface roster and siege stock: what comes back goes to the
  // main yard, not to the realm yard.
  const bool descent = root == YardRoot::Ashdeep && user == self && descentDepth(c.ctx, self, base).has_value();
  const YardRoot rosterRoot = descent ? YardRoot::Base : root;

  // The roster comes back without the monsters the attack flung; it gains none.
  const Json roster = sentRoster(c);
  const std::map<std::string, std::int64_t> had = rosterCounts(readYard(store, rosterRoot, self, 0).value("monsters", Json()));
  bool flung = attack.value("flung", false);
  if (roster.is_object()) {
    const std::map<std::string, std::int64_t> back = rosterCounts(roster);
    for (const auto& [kind, count] : back)
      if (count > (had.count(kind) ? had.at(kind) : 0)) return Reply::error("The attack brought back monsters it did not take.");
    flung = flung || total(back) < total(had);
  }
  // What else sends attackers in: the second map's monsters from the player's cells, siege
  // weapons, bombs (paid for as negative loot) and champions.
  const Json cellUpdates = decodedField(c, "monsterupdate");
  const Json loot = decodedField(c, "attackloot");
  const Json champions = decodedField(c, "attackerchampion");
  flung = flung || (cellUpdates.is_array() && !cellUpdates.empty()) || returnAttackerSiege(c, rosterRoot, self, false) ||
          ((champions.is_object() || champions.is_array()) && !champions.empty());
  for (const char* r : kResourceKeys) flung = flung || at(loot, r) < 0;

  // Damage only from an attack that sent something in. Off the first map the roster the
  // save sends keeps the flung monsters (the second map's come from the cells, the hex map's
  // stay linked to their records), so there it is no evidence.
  const bool other = user != self;
  Json yard = other ? yardOrMadeNeighbour(c.ctx, attackRoot, user, base) : Json();
  const Json sentBuildings = decodedField(c, "buildingdata");
  if (other && !flung && root == YardRoot::Base && mapVersionOf(c.ctx, self) == 1) {
    Json hurt = yard;
    hurtBuildings(hurt, sentBuildings);
    if (hurt != yard) return Reply::error("Nothing was sent in to do that damage.");
  }

  // Loot: at most what the yard still holds for looters, and taken out of it. The yard loses
  // what the save reports it lost, and never less than the credit without the bonus.
  const Json sentResources = decodedField(c, "resources");
  Json held = attack.contains("held") ? attack["held"] : other ? lootableYard(c.ctx, attackRoot, base, yard) : Json::object();
  Json taken = attack.value("taken", Json::object());
  std::int64_t loss[4] = {};
  for (int n = 1; n <= 4; ++n) {
    const char* r = kResourceKeys[n - 1];
    const std::int64_t credit = std::max<std::int64_t>(0, at(loot, r)), left = at(held, r);
    if (static_cast<double>(credit) > std::trunc(static_cast<double>(left) * kLootBonusMax))
      return Reply::error("The loot is more than the yard held.");
    const auto least = static_cast<std::int64_t>(std::ceil(static_cast<double>(credit) / kLootBonusMax));
    loss[n - 1] = std::min(left, std::max(least, reportedLoss(yard, n, sentResources, sentBuildings)));
  }

  returnAttackers(store, rosterRoot, self, roster);
  returnAttackerSiege(c, rosterRoot, self, true);
  // On the second-generation map the monsters an attack took from the player's yards in
  // range come as housing records of those yards.
  if (root == YardRoot::Base) applyMonsterUpdates(c.ctx, self, cellUpdates);
  creditLoot(store, root, self, loot);
  for (int n = 1; n <= 4; ++n) {
    const char* r = kResourceKeys[n - 1];
    held[r] = at(held, r) - loss[n - 1];
    taken[r] = at(taken, r) + loss[n - 1];
    if (other) takeFromYard(yard, n, loss[n - 1], sentBuildings);
  }
  attack["held"] = held;
  attack["taken"] = taken;
  attack["flung"] = flung;
  if (other) {
    applyToDefender(c, attack, yard);
    writeYard(store, attackRoot, user, base, yard);
  }
  const bool destroyed = c.field("destroyed") == "1";
  // An attack on one of the player's own tribe bases that destroyed it marks its row.
  if (user == self && destroyed) markWildBaseDestroyed(c.ctx, self, base);
  // Likewise one of the player's event yards, in its event's list.
  if (user == self && destroyed) markEventYardDestroyed(c.ctx, self, base);
  if (root == YardRoot::Ashdeep && user == self && destroyed) markRealmTribeDestroyed(c.ctx, self, base);
  if (root == YardRoot::Base && destroyed) markWorldYardDestroyed(c.ctx, self, base);
  if (root == YardRoot::Ashdeep && user == self && destroyed) descentYardDestroyed(c.ctx, self, base, loot);
  // The hex map settles a won attack with its final save.
  std::optional<Json> takeover;
  if (root == YardRoot::Base && c.has("over"))
    takeover = hexAttackEnded(c.ctx, self, user, base, qf::value::textToNumber(c.field("damage")));
  if (c.has("over")) {
    attack["over"] = true;
    // The loot notice of the attacker's next home load, within what the yard gave up.
    const Json report = decodedField(c, "lootreport");
    const std::optional<Player> owner = other ? store.byId(user) : std::nullopt;
    const Json name = owner ? Json(owner->name) : report.is_object() ? report.value("name", Json("")) : Json("");
    Json notice{{"name", name.is_string() ? name : Json("")},
                {"isAshdeep", report.is_object() && report.value("isAshdeep", Json(false)) == Json(true)}};
    bool any = false;
    for (const char* r : kResourceKeys) {
      const auto most = static_cast<std::int64_t>(std::trunc(static_cast<double>(at(taken, r)) * kLootBonusMax));
      notice[r] = std::clamp<std::int64_t>(at(report, r), 0, most);
      any = any || whole(notice[r]) > 0;
    }
    if (any) store.putValue(lastLootKey(self), qf::json::encode(notice));
  }
  store.putValue(attackKey(attackId), qf::json::encode(attack));
  // The tutorial stage is the player's: the stages an attack reaches hold at the next load home.
  const std::int64_t stage = c.has("tutorialstage") ? wholeField(c, "tutorialstage") : -1;
  if (root == YardRoot::Base && stage >= 0 && stage <= kLastTutorialStage) {
    // Only a yard already stored: a starter yard not yet loaded is made at its first load.
    if (store.value(yardKey(root, self, 0))) {
      Json own = readYard(store, root, self, 0);
      if (own.value("tutorialstage", Json(-1)) != Json(stage)) {
        own["tutorialstage"] = stage;
        writeYard(store, root, self, 0, own);
      }
    }
    store.setTutorialStage(self, stage);
  }

  const std::int64_t nextId = sentId < std::numeric_limits<std::int64_t>::max() ? sentId + 1 : sentId;
  Json reply{{"error", 0}, {"basesaveid", nextId}, {"over", c.has("over") ? 1 : 0}};
  if (takeover) reply["takeover"] = *takeover;
  reply = answer(reply);
  store.putValue(attackSaveKey(attackId, sentId), qf::json::encode(reply));
  return Reply::json(reply);
}

}  // namespace qf::dev
