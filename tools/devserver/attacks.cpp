#include "attacks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The resources an attack credits go to the attacker's own main yard; a stock never goes
// below nothing (the bombs' costs come as negative amounts).
void creditLoot(Store& store, YardRoot root, std::int64_t attacker, const Json& loot) {
  if (!loot.is_object()) return;
  Json home = readYard(store, root, attacker, 0);
  Json stock = home.contains("resources") && home["resources"].is_object() ? home["resources"] : Json::object();
  for (int n = 1; n <= 4; ++n) {
    const std::string r = "r" + std::to_string(n);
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
void applyToDefender(Call& c, Json& attack) {
  Store& store = c.ctx.store;
  const YardRoot root = attack.value("root", std::string()) == "ashdeep" ? YardRoot::Ashdeep : YardRoot::Base;
  const std::int64_t user = whole(attack["user"]), base = whole(attack["base"]);
  Json yard = yardOrMadeNeighbour(c.ctx, root, user, base);
  hurtBuildings(yard, decodedField(c, "buildingdata"));
  // A tribe's yard of the world keeps its damage, and no owner hears of the attack.
  const bool tribe = user == kWorldYardOwner;
  if (c.has("protect") && !tribe) protect(yard, wholeField(c, "protect"), c.ctx.now());
  if (!attack.value("listed", false) && !tribe) {
    const std::int64_t attackerId = whole(attack["attacker"]);
    const std::optional<Player> attacker = store.byId(attackerId);
    if (!yard.contains("attacks") || !yard["attacks"].is_array()) yard["attacks"] = Json::array();
    // A friend of the owner's gets an answer: the owner's window offers the taunts.
    yard["attacks"].push_back(Json{{"fbid", attackerId},
                                   {"name", attacker ? attacker->name : ""},
                                   {"pic_square", attacker ? attacker->pic : ""},
                                   {"friend", hexFriendsOf(c.ctx, user).count(attackerId) ? 1 : 0},
                                   {"starttime", whole(attack["start"])}});
    attack["listed"] = true;
  }
  writeYard(store, root, user, base, yard);
}

// The monsters an attack took along come back to the attacker's own main yard: what the
// attack save sends as the attacker's roster replaces that yard's "monsters".
void returnAttackers(const Call& c, YardRoot root, std::int64_t self) {
  Json roster = decodedField(c, "attackcreatures");
  if (!roster.is_object()) roster = decodedField(c, "monsterupdate");
  if (!roster.is_object()) return;
  Json home = readYard(c.ctx.store, root, self, 0);
  home["monsters"] = roster;
  writeYard(c.ctx.store, root, self, 0, home);
}

// The siege stock an attack took along comes back to the attacker's own main yard: what the
// attack save sends as "attackersiege" replaces that yard's "siege". An attack only spends
// weapons, so the yard keeps its own levels and no count rises above what it held; a null
// stock (nothing above level 0) cannot come from spending and changes nothing.
void returnAttackerSiege(const Call& c, YardRoot root, std::int64_t self) {
  const Json sent = decodedField(c, "attackersiege");
  if (!sent.is_object()) return;
  Json home = readYard(c.ctx.store, root, self, 0);
  const Json held = home.contains("siege") ? home["siege"] : Json();
  Json stock = Json::object();
  if (held.is_object()) {
    for (const auto& [id, weapon] : held.items()) {
      if (!weapon.is_object()) continue;
      const std::int64_t had = whole(weapon.value("quantity", Json(0)));
      std::int64_t left = 0;
      if (sent.contains(id) && sent[id].is_object())
        left = std::clamp<std::int64_t>(whole(sent[id].value("quantity", Json(0))), 0, had);
      Json kept = weapon;
      kept["quantity"] = left;
      stock[id] = kept;
    }
  }
  home["siege"] = stock.empty() ? Json() : stock;
  writeYard(c.ctx.store, root, self, 0, home);
}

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
  Json home = readYard(ctx.store, root, attacker, 0);
  if (whole(home.value("protected", Json(0))) <= ctx.now()) return;
  home["protected"] = 0;
  writeYard(ctx.store, root, attacker, 0, home);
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

// The tutorial's last stage: a save names one from 0 to it.
constexpr std::int64_t kLastTutorialStage = 205;

Reply attackSave(Call& c, YardRoot root) {
  Store& store = c.ctx.store;
  const std::int64_t self = c.player ? c.player->id : 0;
  const std::int64_t sentId = wholeField(c, "basesaveid");
  const std::int64_t attackId = wholeField(c, "attackid");
  Json attack = decodedOr(store.value(attackKey(attackId)), Json());
  // Only the attacker of an attack this server started saves it.
  const bool started = attack.is_object() && whole(attack["attacker"]) == self && self != 0;
  if (started) {
    if (std::optional<std::string> answered = store.value(attackSaveKey(attackId, sentId)))
      return Reply::json(decodedOr(answered, Json{{"error", 0}}));
  }

  // The descent is fought with the surface roster and siege stock: what comes back goes to the
  // main yard, not to the realm yard.
  const bool descent = started && root == YardRoot::Ashdeep && whole(attack["user"]) == self &&
                       descentDepth(c.ctx, self, whole(attack["base"])).has_value();
  const YardRoot rosterRoot = descent ? YardRoot::Base : root;
  returnAttackers(c, rosterRoot, self);
  returnAttackerSiege(c, rosterRoot, self);
  // On the second-generation map the monsters an attack took from the player's yards in
  // range come as housing records of those yards.
  if (root == YardRoot::Base) applyMonsterUpdates(c.ctx, self, decodedField(c, "monsterupdate"));
  std::optional<Json> takeover;
  if (started) {
    creditLoot(store, root, self, decodedField(c, "attackloot"));
    if (whole(attack["user"]) != self) applyToDefender(c, attack);
    // An attack on one of the player's own tribe bases that destroyed it marks its row.
    if (whole(attack["user"]) == self && c.field("destroyed") == "1") markWildBaseDestroyed(c.ctx, self, whole(attack["base"]));
    // Likewise one of the player's event yards, in its event's list.
    if (whole(attack["user"]) == self && c.field("destroyed") == "1") markEventYardDestroyed(c.ctx, self, whole(attack["base"]));
    if (root == YardRoot::Ashdeep && whole(attack["user"]) == self && c.field("destroyed") == "1")
      markRealmTribeDestroyed(c.ctx, self, whole(attack["base"]));
    if (root == YardRoot::Base && c.field("destroyed") == "1") markWorldYardDestroyed(c.ctx, self, whole(attack["base"]));
    if (root == YardRoot::Ashdeep && whole(attack["user"]) == self && c.field("destroyed") == "1")
      descentYardDestroyed(c.ctx, self, whole(attack["base"]), decodedField(c, "attackloot"));
    // The hex map settles a won attack with its final save.
    if (root == YardRoot::Base && c.has("over") && !attack.value("over", false))
      takeover = hexAttackEnded(c.ctx, self, whole(attack["user"]), whole(attack["base"]),
                                qf::value::textToNumber(c.field("damage")));
    if (c.has("over")) attack["over"] = true;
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
  }

  const std::int64_t nextId = sentId < std::numeric_limits<std::int64_t>::max() ? sentId + 1 : sentId;
  Json reply{{"error", 0}, {"basesaveid", started ? nextId : sentId}, {"over", c.has("over") ? 1 : 0}};
  if (takeover) reply["takeover"] = *takeover;
  // The attacker's Radud is the player's, kept with the main yard under either root.
  const Json home = loadReply(readYard(store, YardRoot::Base, self, 0), self, 0, c.ctx.now());
  if (home.contains("credits")) reply["credits"] = home["credits"];
  if (started) store.putValue(attackSaveKey(attackId, sentId), qf::json::encode(reply));
  return Reply::json(reply);
}

}  // namespace qf::dev
