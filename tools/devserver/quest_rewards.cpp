/*
 * Checks the quests a save marks as collected against the rules in the JSON quest tables, and
 * works out the Radud a quest pays. Rules map a counter to a minimum; evidenceFor reads the
 * counter's value from the save's QuestEvidence. A mark of 2 means collected, and mergedQuests
 * keeps it from being undone. The store holds each player's list of paid quests, highest building
 * levels seen and social counts. questCredit enters a quest in the paid list as it grants the
 * credit, and unpayQuest takes it out again.
 */
#include "quest_rewards.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/json.hpp"

namespace qf::dev {

namespace {

// Reads and decodes the file anew on each call, so an edited table counts from the next call. The
// result is returned by value; callers keep it in a local while they loop inside it.
Json tableFile(const std::string& assetsDir, const char* name) {
  std::ifstream in(assetsDir + "/quests/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return qf::json::decode(text.str());
}

// The Radud of the main table's quest, 0 when it pays none or is not in the table.
std::int64_t radudOf(const std::string& assetsDir, const std::string& questID) {
  const Json table = tableFile(assetsDir, "main_quests.json");
  // Both lists are searched in this order and the first match wins. Index 4 of the reward list is
  // the Radud.
  for (const char* part : {"quests", "pageQuests"})
    for (const Json& q : table.at(part))
      if (q.at("id") == questID) return qf::value::toInt64(qf::value::toNumber(q.at("reward").at(4)));
  return 0;
}

// The rules of a quest of the yard's table (null when it has none); the pattern quests'
// rules as the client makes them.
Json rulesOf(const std::string& assetsDir, bool realmYard, const std::string& id) {
  // The two yards don't share quests: an id that is only in the main table gives null for a realm
  // yard.
  if (realmYard) {
    const Json realm = tableFile(assetsDir, "ashdeep_quests.json");  // held: the loop walks inside it
    for (const Json& q : realm.at("quests"))
      if (q.at("id") == id) return q.at("rules");
    return nullptr;
  }
  const Json table = tableFile(assetsDir, "main_quests.json");
  for (const char* part : {"quests", "pageQuests"})
    for (const Json& q : table.at(part))
      if (q.at("id") == id) return q.at("rules");
  // These quests carry no rules in the table, so they are built from the number: n = 5 answers to
  // id "UC5" with the rule {"UNLOCK": "C5"}.
  for (const Json& u : table.at("unlocks"))
    if ("UC" + std::to_string(u.at("n").get<int>()) == id)
      return Json{{"UNLOCK", "C" + std::to_string(u.at("n").get<int>())}};
  for (const Json& w : table.at("weapons"))
    if (w.at("id") == id) return Json{{"siege_" + w.at("weapon").get<std::string>() + "_level", w.at("level")}};
  return nullptr;
}

// Each building's type and level (at least 1), as a building record holds them.
template <class Each>
void eachBuildingLevel(const Json& buildings, Each each) {
  if (!buildings.is_object()) return;
  for (const auto& [key, b] : buildings.items()) {
    if (!b.is_object() || !b.contains("t")) continue;
    // A building without "l" counts as level 1, and the clamp below lifts a stored 0 to 1 as well.
    const std::int64_t l = b.contains("l") ? qf::value::toInt64(qf::value::toNumber(b["l"])) : 1;
    each(qf::value::toInt64(qf::value::toNumber(b["t"])), std::max<std::int64_t>(1, l));
  }
}

// The highest level among the buildings the test takes, in the yard and among those it held
// before; 0 when none.
template <class Takes>
std::int64_t highestLevel(const QuestEvidence& e, Takes takes) {
  std::int64_t best = 0;
  eachBuildingLevel(e.buildingdata, [&](std::int64_t type, std::int64_t level) {
    if (takes(type)) best = std::max(best, level);
  });
  // seenLevels is keyed by the type written as text, as seenBuildingLevels stores it, so the key
  // is turned back into a number for the test.
  if (e.seenLevels.is_object())
    for (const auto& [type, level] : e.seenLevels.items())
      if (takes(qf::value::toInt64(qf::value::textToNumber(type)))) best = std::max(best, qf::value::toInt64(qf::value::toNumber(level)));
  return best;
}

// The counter's value as the save shows it; none for the counters it does not show.
std::optional<std::int64_t> evidenceFor(const std::string& counter, const QuestEvidence& e) {
  // None and 0 mean different things to the callers. Without a value, uncompletedCollect passes
  // over the rule, while questCredit refuses to pay; a 0 is compared with the minimum like any
  // other number.
  if (counter == "blvl") return highestLevel(e, [](std::int64_t) { return true; });
  if (counter == "brlvl") return highestLevel(e, [](std::int64_t t) { return t >= 1 && t <= 4; });
  if (counter.size() > 4 && counter[0] == 'b' && counter.ends_with("lvl")) {
    // Cuts the leading "b" and the closing "lvl": "b14lvl" has six characters, so two are taken
    // from index 1 and the type is 14. Anything but digits falls through to the counters below.
    const std::string digits = counter.substr(1, counter.size() - 4);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
      const std::int64_t type = std::stoll(digits);
      return highestLevel(e, [type](std::int64_t t) { return t == type; });
    }
  }
  // Pairs a rule's counter name with its key in the save's stats; a missing key counts as 0.
  static const std::pair<const char*, const char*> kStats[] = {{"mushroomspicked", "mp"},
                                                               {"goldmushroomspicked", "mg"},
                                                               {"monstersblended", "mob"},
                                                               {"monstersblendedgoo", "mobg"},
                                                               {"gift_accept", "moga"}};
  for (const auto& [name, key] : kStats)
    if (counter == name)
      return e.stats.is_object() && e.stats.contains(key) ? qf::value::toInt64(qf::value::toNumber(e.stats[key])) : 0;
  if (counter == "bonus_fan") return e.fan ? 1 : 0;
  return std::nullopt;
}

// A kind absent from the locker is locked, and so is an entry whose "t" is 1. An entry with
// another "t", or with none, counts as unlocked.
bool unlocked(const Json& locker, const std::string& kind) {
  if (!locker.is_object() || !locker.contains(kind)) return false;
  const Json& entry = locker[kind];
  return !(entry.is_object() && entry.contains("t") && qf::value::toNumber(entry["t"]) == 1);
}

std::string paidKey(std::int64_t player) { return "questradud:" + std::to_string(player); }
std::string socialKey(std::int64_t player) { return "social:" + std::to_string(player); }
// Separate records for the two yards, so a level reached in one doesn't meet a rule in the other.
std::string seenLevelsKey(std::int64_t player, bool realmYard) {
  return std::string(realmYard ? "realmbuildinglevels:" : "buildinglevels:") + std::to_string(player);
}

// Missing or undecodable text gives the fallback, but a value that decodes comes back whatever its
// type, which is why seenBuildingLevels tests for an object itself.
Json storedJson(Context& ctx, const std::string& key, Json fallback) {
  const std::optional<std::string> text = ctx.store.value(key);
  if (!text) return fallback;
  try {
    return qf::json::decode(*text);
  } catch (const qf::json::DecodeError&) {
    return fallback;
  }
}

int mark(const Json& map, const std::string& id) {
  if (!map.is_object() || !map.contains(id)) return 0;
  return qf::value::toInt32(qf::value::toNumber(map[id]));
}

}  // namespace

// Returns the message for the first quest that fails, or none when the save's marks can stand.
std::optional<std::string> uncompletedCollect(const std::string& assetsDir, bool realmYard, const Json& storedQuests,
                                              const Json& sentQuests, const QuestEvidence& evidence) {
  if (!sentQuests.is_object()) return std::nullopt;
  for (const auto& [id, v] : sentQuests.items()) {
    // Only marks that newly become 2 are checked; a quest already stored as collected isn't judged
    // again, even if its building has since gone.
    if (qf::value::toNumber(v) != 2 || mark(storedQuests, id) == 2) continue;
    const Json rules = rulesOf(assetsDir, realmYard, id);
    if (!rules.is_object()) return "No such quest: " + id + ".";
    for (const auto& [counter, minimum] : rules.items()) {
      // This rule's minimum is the name of a kind, not a number, so it must be handled before the
      // numeric comparison.
      if (counter == "UNLOCK") {
        if (!unlocked(evidence.lockerdata, minimum.get<std::string>())) return "Quest " + id + " is not completed.";
        continue;
      }
      const std::optional<std::int64_t> seen = evidenceFor(counter, evidence);
      if (seen && *seen < qf::value::toInt64(qf::value::toNumber(minimum))) return "Quest " + id + " is not completed.";
    }
  }
  return std::nullopt;
}

// The sent marks replace the stored ones, except that a stored 2 stays: stored {"A": 2, "B": 1}
// with sent {"A": 1} gives {"A": 2}.
Json mergedQuests(const Json& stored, const Json& sent) {
  Json out = sent.is_object() ? sent : Json::object();
  if (stored.is_object())
    for (const auto& [id, v] : stored.items())
      if (qf::value::toNumber(v) == 2) out[id] = 2;
  return out;
}

// None means the item is not a quest that pays Radud; 0 means it is one, but nothing is due now.
// The item is "Q" followed by the quest's id.
std::optional<std::int64_t> questCredit(Context& ctx, std::int64_t player, const std::string& item,
                                        const Json& savedQuests, const QuestEvidence& evidence) {
  if (item.size() < 2 || item[0] != 'Q') return std::nullopt;
  const std::string id = item.substr(1);
  const std::int64_t radud = radudOf(ctx.options.assetsDir, id);
  if (radud <= 0) return std::nullopt;
  // savedQuests must already show the quest as collected, or nothing is paid.
  if (mark(savedQuests, id) != 2) return 0;
  // The client may count a quest complete on a number of its own (the invitations' installs
  // among them): Radud goes only where the server's own records meet every rule.
  const Json rules = rulesOf(ctx.options.assetsDir, false, id);
  if (!rules.is_object()) return 0;
  for (const auto& [counter, minimum] : rules.items()) {
    // The installs are looked at only here; evidenceFor has no value for "bonus_invites", so
    // uncompletedCollect doesn't hold a quest back for them.
    const std::optional<std::int64_t> seen =
        counter == "bonus_invites" ? std::optional<std::int64_t>(evidence.installs) : evidenceFor(counter, evidence);
    if (!seen || *seen < qf::value::toInt64(qf::value::toNumber(minimum))) return 0;
  }
  Json paid = storedJson(ctx, paidKey(player), Json::array());
  for (const Json& p : paid)
    if (p == id) return 0;
  paid.push_back(id);
  // Stored before the amount is returned, so a second call for the same quest finds the id and
  // gives 0.
  ctx.store.putValue(paidKey(player), qf::json::encode(paid));
  return radud;
}

// Undoes the entry questCredit made, so that the quest can be credited again. It changes only the
// paid list, not any balance, and an id that isn't listed leaves the list as it was.
void unpayQuest(Context& ctx, std::int64_t player, const std::string& item) {
  if (item.size() < 2 || item[0] != 'Q') return;
  const Json paid = storedJson(ctx, paidKey(player), Json::array());
  Json kept = Json::array();
  for (const Json& p : paid)
    if (p != item.substr(1)) kept.push_back(p);
  ctx.store.putValue(paidKey(player), qf::json::encode(kept));
}

// Levels only rise: with 3 seen for a type, a building at 2 changes nothing and one at 5 makes it
// 5. Several buildings of one type leave their highest level.
Json seenBuildingLevels(Context& ctx, std::int64_t player, bool realmYard, const Json& buildings) {
  Json seen = storedJson(ctx, seenLevelsKey(player, realmYard), Json::object());
  if (!seen.is_object()) seen = Json::object();
  bool raised = false;
  eachBuildingLevel(buildings, [&](std::int64_t type, std::int64_t level) {
    const std::string key = std::to_string(type);
    if (seen.contains(key) && qf::value::toInt64(qf::value::toNumber(seen[key])) >= level) return;
    seen[key] = level;
    raised = true;
  });
  // The store is written only when a level rose, so an unchanged yard costs no write.
  if (raised) ctx.store.putValue(seenLevelsKey(player, realmYard), qf::json::encode(seen));
  return seen;
}

Json socialCounts(Context& ctx, std::int64_t player) {
  // The defaults make sure that these counts are present for a player with nothing stored; stored
  // values then replace them.
  Json counts{{"fan", 0}, {"bookmarked", 0}, {"giftsentcount", 0}, {"installsgenerated", 0}};
  const Json stored = storedJson(ctx, socialKey(player), Json::object());
  for (const auto& [k, v] : stored.items()) counts[k] = v;
  return counts;
}

void setSocialCount(Context& ctx, std::int64_t player, const std::string& name, std::int64_t value) {
  Json stored = storedJson(ctx, socialKey(player), Json::object());
  stored[name] = value;
  ctx.store.putValue(socialKey(player), qf::json::encode(stored));
}

void addSocialCounts(Context& ctx, std::int64_t player, Json& reply) {
  // What the control set wins; a count the reply already holds (a stored yard's) stays.
  const Json stored = storedJson(ctx, socialKey(player), Json::object());
  // Both objects are needed, because the merged counts can't tell a stored 0 from a default 0.
  // With "fan" at 1 in the reply, a stored 0 overwrites it, while a default 0 leaves the 1.
  const Json counts = socialCounts(ctx, player);
  for (const auto& [k, v] : counts.items())
    if (stored.contains(k) || !reply.contains(k)) reply[k] = v;
}

}  // namespace qf::dev
